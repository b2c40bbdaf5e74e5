# SPDX-License-Identifier: GPL-3.0-or-later
# Runs korvix-cli export as a user runs it and checks the table, messages and exit statuses.
include(${CMAKE_CURRENT_LIST_DIR}/../common/CliScript.cmake)

run(0 new ${WORK}/demo.kvx)

# The demo project: one bus of all 34 signals, 2048 samples, first demo word 2^33 - 1.
run(0 export ${WORK}/demo.kvx ${WORK}/demo.csv)
# Compared as hexadecimal text: reading text would lose the CR of each CR LF.
file(READ ${WORK}/demo.csv table HEX)
function(expect_bytes what)
    string(HEX "${what}" hex)
    expect_in("${table}" "${hex}")
endfunction()
expect_bytes("Sample Period,Trigger Sample,CompressData\r\n800 KS/s,1024,False\r\nSample Number,NewBus1,ACLK,BCLK,A0,B0,")
expect_bytes(",A15,B15\r\n0,0x1FFFFFFFF,1,1,")
expect_bytes("\r\n2047,0x")
file(STRINGS ${WORK}/demo.csv lines)
list(LENGTH lines count)
if(NOT count EQUAL 2051)
    message(FATAL_ERROR "export wrote ${count} lines")
endif()

# TXT holds the same content; "-" writes to standard output.
run(0 export ${WORK}/demo.kvx ${WORK}/demo.TXT)
file(SHA256 ${WORK}/demo.csv a)
file(SHA256 ${WORK}/demo.TXT b)
if(NOT a STREQUAL b)
    message(FATAL_ERROR "TXT differs from CSV")
endif()
execute_process(COMMAND ${CLI} export ${WORK}/demo.kvx - OUTPUT_FILE ${WORK}/stdout.csv RESULT_VARIABLE status)
file(SHA256 ${WORK}/stdout.csv c)
if(NOT status EQUAL 0 OR NOT a STREQUAL c)
    message(FATAL_ERROR "standard output differs from the file (status ${status})")
endif()

# Refusals.
run(1 export ${WORK}/demo.csv ${WORK}/x.csv)
expect_in("${err}" "This is not Korvix project!")
run(1 export ${WORK}/demo.kvx ${WORK}/missing/x.csv)
expect_in("${err}" "Couldn't save file: ")
run(2 export ${WORK}/demo.kvx ${WORK}/x.bin)
run(2 export ${WORK}/demo.kvx)
