# SPDX-License-Identifier: GPL-3.0-or-later
# Runs korvix-cli new, info and convert and checks their files, output and exit statuses.
include(${CMAKE_CURRENT_LIST_DIR}/../common/CliScript.cmake)

# new: the default demo project, 17359 bytes.
run(0 new ${WORK}/new.kvx)
file(SIZE ${WORK}/new.kvx size)
if(NOT size EQUAL 17359)
    message(FATAL_ERROR "new wrote ${size} bytes")
endif()

# info: every field, as text and as JSON.
run(0 info ${WORK}/new.kvx)
expect_in("${out}" "rateText: \"800 KS/s\"")
expect_in("${out}" "name: \"NewBus1\"")
expect_in("${out}" "text: \"  Cycles  ACLK  M1 - M2 = ")
run(0 info ${WORK}/new.kvx --json)
string(JSON count GET "${out}" sampleCount)
string(JSON buses LENGTH "${out}" buses)
string(JSON mask GET "${out}" buses 0 mask)
string(JSON words LENGTH "${out}" words)
string(JSON first GET "${out}" words 0)
string(JSON marks LENGTH "${out}" marks)
string(JSON edge GET "${out}" triggerB edgeEnable)
if(NOT count EQUAL 2048 OR NOT buses EQUAL 1 OR NOT mask STREQUAL "0x3FFFFFFFF" OR NOT words EQUAL 2048
   OR NOT first STREQUAL "0x1FFFFFFFF" OR NOT marks EQUAL 2 OR NOT edge EQUAL 1)
    message(FATAL_ERROR "info --json: ${count} ${buses} ${mask} ${words} ${first} ${marks} ${edge}")
endif()

# convert: reading and writing keeps every byte.
run(0 convert ${WORK}/new.kvx ${WORK}/again.KVX)
file(SHA256 ${WORK}/new.kvx a)
file(SHA256 ${WORK}/again.KVX b)
if(NOT a STREQUAL b)
    message(FATAL_ERROR "convert changed the file")
endif()

# Refusals: the program's message on standard error, status 1.
file(READ ${WORK}/new.kvx head LIMIT 100 HEX)
file(WRITE ${WORK}/short.kvx "${head}")  # 200 bytes of text: wrong length
run(1 info ${WORK}/short.kvx)
expect_in("${err}" "This file is Invalid! Can't open it!")
run(1 convert ${WORK}/new.bak ${WORK}/x.kvx)
expect_in("${err}" "This is not Korvix project!")
run(1 info ${WORK}/missing.kvx)
expect_in("${err}" "Couldn't open file: ")
run(1 new ${WORK}/no/folder/x.kvx)
expect_in("${err}" "Couldn't save file: ")
run(2 info)
