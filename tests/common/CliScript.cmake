# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers of the command-line test scripts (cmake -P): run korvix-cli (${CLI}) expecting an
# exit status, and look for a text in its output. ${WORK} is emptied first.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run expected_status)
    execute_process(COMMAND ${CLI} ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL expected_status)
        message(FATAL_ERROR "korvix-cli ${ARGN}: status ${status}, expected ${expected_status}\n${err}")
    endif()
    set(out "${out}" PARENT_SCOPE)
    set(err "${err}" PARENT_SCOPE)
endfunction()

function(expect_in text what)
    string(FIND "${text}" "${what}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "expected \"${what}\" in:\n${text}")
    endif()
endfunction()
