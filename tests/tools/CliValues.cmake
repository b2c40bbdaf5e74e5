# SPDX-License-Identifier: GPL-3.0-or-later
# Typed values outside their range are refused with exit status 2 and said back, the same
# way in capture and decode; values inside are taken.
include(${CMAKE_CURRENT_LIST_DIR}/../common/CliScript.cmake)

run(0 new ${WORK}/demo.kvx)
set(capture capture --emulate=counter,instant --mode force)
set(decode decode ${WORK}/demo.kvx)
# command|arguments...|expected text on standard error
set(refused
    "capture|--level-a|inf|--level-a takes volts from -6 to 6, not 'inf'"
    "capture|--level-a|1e39|--level-a takes volts from -6 to 6, not '1e39'"
    "capture|--level-b|-7|--level-b takes volts from -6 to 6, not '-7'"
    "capture|--level-a|6.01|--level-a takes volts from -6 to 6, not '6.01'"
    "capture|--level-a|nan|--level-a takes volts from -6 to 6, not 'nan'"
    "capture|--level-a|1V|--level-a takes volts from -6 to 6, not '1V'"
    "capture|--level-a|1,6,5|--level-a takes volts from -6 to 6, not '1,6,5'"
    "capture|--level-a|1,5.0|--level-a takes volts from -6 to 6, not '1,5.0'"
    "capture|--level-a|,|--level-a takes volts from -6 to 6, not ','"
    "capture|--timeout|1,5,0|--timeout takes seconds from 0 to 1000000, not '1,5,0'"
    "capture|--pretrigger|0|--pretrigger takes a percentage from 1 to 100, not '0'"
    "capture|--pretrigger|101|--pretrigger takes a percentage from 1 to 100, not '101'"
    "capture|--pretrigger|50.5|--pretrigger takes a percentage from 1 to 100, not '50.5'"
    "capture|--rate|18|--rate takes a rate text such as \"800 KS/s\" or an index 0-17, not '18'"
    "capture|--rate|-1|--rate takes a rate text such as \"800 KS/s\" or an index 0-17, not '-1'"
    "capture|--count|0|--count takes a number of captures from 1 to 1000000, not '0'"
    "capture|--count|99999999999999999999|--count takes a number of captures from 1 to 1000000, not '99999999999999999999'"
    "capture|--timeout|-1|--timeout takes seconds from 0 to 1000000, not '-1'"
    "capture|--timeout|inf|--timeout takes seconds from 0 to 1000000, not 'inf'"
    "capture|--trigger|rising:A16|--trigger takes TYPE:SIGNAL"
    "decode|--spi|A0,A1,A2|--bits|17|--bits takes a number 4-16, not '17'"
    "decode|--spi|A0,A1,A2|--mode|-1|--mode takes a number 0-3, not '-1'"
    "decode|--rs232|B0|--stop|3|--stop takes a number 1-2, not '3'"
    "decode|--i2c|A0,A16|--i2c takes 2 signal(s) separated by commas, each ACLK, BCLK, A0-A15, B0-B15 or 0-33, not 'A0,A16'"
    "decode|--i2c|A0,34|--i2c takes 2 signal(s)")
foreach(case ${refused})
    string(REPLACE "|" ";" fields "${case}")
    list(POP_FRONT fields command)
    list(POP_BACK fields expected)
    run(2 ${${command}} ${fields})
    expect_in("${err}" "${expected}")
endforeach()

# The ends of the ranges and the other spellings are taken.
run(0 ${capture} --level-a -6 --level-b 6 --pretrigger 100 --rate 17 --trigger either:a3 --timeout 0.5e1)
run(0 ${capture} --level-a 1.5e0 --pretrigger 1 --rate "800 KS/s")
run(0 ${decode} --spi A0,a1,2 --bits 16 --mode 3)

# A decimal comma is read as the window reads it: the same levels as with the point.
foreach(form "1.65|-0.5|0.5e1" "1,65|-0,5|0,5e1")
    string(REPLACE "|" ";" values "${form}")
    list(GET values 0 a)
    list(GET values 1 b)
    list(GET values 2 seconds)
    run(0 ${capture} --level-a ${a} --level-b=${b} --timeout ${seconds} --output ${WORK}/levels.kvx)
    run(0 info ${WORK}/levels.kvx)
    string(REGEX MATCH "levelVoltsA: [^\n]*" levelA "${out}")
    string(REGEX MATCH "levelVoltsB: [^\n]*" levelB "${out}")
    if(NOT levelA STREQUAL "levelVoltsA: 1.64999998" OR NOT levelB STREQUAL "levelVoltsB: -0.5")
        message(FATAL_ERROR "--level-a ${a} --level-b=${b}: ${levelA}, ${levelB}")
    endif()
endforeach()
