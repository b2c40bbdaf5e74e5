# SPDX-License-Identifier: GPL-3.0-or-later
# Every command that prints, run against a full standard output: exit status 1 and the
# program's message, never a silent success.
include(${CMAKE_CURRENT_LIST_DIR}/../common/CliScript.cmake)

run(0 new ${WORK}/demo.kvx)

set(commands
    "--help"
    "help|info"
    "info|${WORK}/demo.kvx"
    "info|${WORK}/demo.kvx|--json|--words"
    "decode|${WORK}/demo.kvx|--i2c|A0,A1"
    "export|${WORK}/demo.kvx|-"
    "capture|--emulate=counter,instant|--mode|force")
foreach(command ${commands})
    string(REPLACE "|" ";" args "${command}")
    # The same command to an ordinary file succeeds and prints something.
    execute_process(COMMAND ${CLI} ${args} OUTPUT_FILE ${WORK}/out.txt RESULT_VARIABLE status ERROR_VARIABLE err)
    file(SIZE ${WORK}/out.txt size)
    if(NOT status EQUAL 0 OR size EQUAL 0)
        message(FATAL_ERROR "korvix-cli ${args} > file: status ${status}, ${size} bytes\n${err}")
    endif()
    execute_process(COMMAND ${CLI} ${args} OUTPUT_FILE /dev/full RESULT_VARIABLE status ERROR_VARIABLE err)
    if(NOT status EQUAL 1)
        message(FATAL_ERROR "korvix-cli ${args} > /dev/full: status ${status}, expected 1\n${err}")
    endif()
    expect_in("${err}" "Couldn't save file: standard output")
endforeach()
