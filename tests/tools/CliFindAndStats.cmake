# SPDX-License-Identifier: GPL-3.0-or-later
# korvix-cli find and stats on the counter capture (every word one more than the one before): the
# places are known from the count alone.
include(${CMAKE_CURRENT_LIST_DIR}/../common/CliScript.cmake)

run(0 capture --emulate=counter,instant --mode force --output ${WORK}/c.kvx)
# The low byte is 0x10 once every 256 samples.
run(0 find ${WORK}/c.kvx --trigger data:0-7=0x10)
string(REGEX MATCHALL "[0-9]+ [0-9]+\n" lines "${out}")
list(LENGTH lines n)
if(NOT n EQUAL 8)
    message(FATAL_ERROR "data:0-7=0x10: ${n} places, not 8:\n${out}")
endif()
# Signal 0 rises at every other sample; either edge at every sample but the first.
run(0 find ${WORK}/c.kvx --trigger rising:0 --json)
string(REGEX MATCHALL "\"first\"" firsts "${out}")
list(LENGTH firsts n)
if(NOT n EQUAL 1024)
    message(FATAL_ERROR "rising:0: ${n} places, not 1024")
endif()
run(0 find ${WORK}/c.kvx --trigger either:0)
if(NOT out STREQUAL "1 2048\n")
    message(FATAL_ERROR "either:0 is one stretch from sample 1 on, not:\n${out}")
endif()
# Both units: the later of the two first matches. Bit 8 rises every 512 samples, 16 samples before
# one of the byte's places; armed anywhere, the trigger fires at that rise or that place.
run(0 find ${WORK}/c.kvx --trigger data:0-7=0x10 --trigger-b rising:8 --combine both)
string(REGEX MATCHALL "[0-9]+ [0-9]+\n" lines "${out}")
list(LENGTH lines n)
if(NOT n EQUAL 8)
    message(FATAL_ERROR "both: ${n} places, not 8:\n${out}")
endif()
# Wrong conditions are usage errors that say what was typed.
run(2 find ${WORK}/c.kvx --trigger sideways:A0)
expect_in("${err}" "sideways is not rising, falling, either or data")
run(2 find ${WORK}/c.kvx --trigger data:A9-A8=1)
run(2 find ${WORK}/c.kvx --trigger data:A0=0x)
run(2 find ${WORK}/c.kvx --duration 3)
run(1 find ${WORK}/missing.kvx --trigger rising:A0)

# A port's range is its own signals: A0-A1 is bits 2 and 4 of the count (both set on 4 of
# every 8 samples, twice in 32), 2-4 the signal numbers 2, 3 and 4.
run(0 find ${WORK}/c.kvx --trigger data:A0-A1=3)
string(REGEX MATCHALL "[0-9]+ [0-9]+\n" lines "${out}")
list(LENGTH lines n)
if(NOT n EQUAL 128)
    message(FATAL_ERROR "data:A0-A1=3: ${n} places, not 128:\n${out}")
endif()
run(0 find ${WORK}/c.kvx --trigger data:2-4=3)
string(REGEX MATCHALL "[0-9]+ [0-9]+\n" lines "${out}")
list(LENGTH lines n)
if(NOT n EQUAL 64)
    message(FATAL_ERROR "data:2-4=3: ${n} places, not 64:\n${out}")
endif()

# Signal 3 (bit 3 of the count) is high 8 samples, low 8: periods of 16 samples.
run(0 stats ${WORK}/c.kvx --signal 3 --json)
expect_in("${out}" "\"periods\": {\"count\": 127, \"min\": 16, \"mean\": 16, \"max\": 16, \"stddev\": 0")
expect_in("${out}" "\"duty\": {\"count\": 127, \"min\": 0.5,")
run(0 stats ${WORK}/c.kvx --signal 3 --from 16 --to 48)
expect_in("${out}" "high width  count 2")
run(2 stats ${WORK}/c.kvx)
run(2 stats ${WORK}/c.kvx --signal A3 --from M7)
expect_in("${err}" "no mark named 'M7'")
run(2 stats ${WORK}/c.kvx --bus Nothing)
