# SPDX-License-Identifier: GPL-3.0-or-later
# Captures through sigrok-cli, the reader of PulseView's library, as a user moves them:
# Korvix → VCD → sigrok and Korvix → .sr → sigrok give the same samples, and a session that
# sigrok-cli's demo device saves imports with its values. Skipped without sigrok-cli.
include(${CMAKE_CURRENT_LIST_DIR}/../common/CliScript.cmake)

find_program(SIGROK sigrok-cli)
if(NOT SIGROK)
    message("SKIP: sigrok-cli is not installed (Debian package sigrok-cli)")
    return()
endif()

# sigrok-cli's CSV of the samples of IN (channels in the order given), into ${var}.
function(sigrok_csv var in channels)
    execute_process(COMMAND ${SIGROK} -i ${in} -C ${channels} -O csv:header=false
                    RESULT_VARIABLE status OUTPUT_VARIABLE csv ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "sigrok-cli -i ${in}: status ${status}\n${err}")
    endif()
    set(${var} "${csv}" PARENT_SCOPE)
endfunction()

function(sigrok_convert in out)
    execute_process(COMMAND ${SIGROK} -i ${in} -o ${out} RESULT_VARIABLE status ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "sigrok-cli -i ${in} -o ${out}: status ${status}\n${err}")
    endif()
endfunction()

function(expect_same a b what)
    if(NOT a STREQUAL b)
        file(WRITE ${WORK}/a.txt "${a}")
        file(WRITE ${WORK}/b.txt "${b}")
        message(FATAL_ERROR "${what}: the samples differ")
    endif()
endfunction()

# The sample lines of a project's table (its header and rate line left out).
function(table_rows var project)
    run(0 export ${project} ${project}.csv)
    file(STRINGS ${project}.csv rows)
    list(SUBLIST rows 2 -1 rows)
    set(${var} "${rows}" PARENT_SCOPE)
endfunction()

run(0 new ${WORK}/demo.kvx)
run(0 export ${WORK}/demo.kvx ${WORK}/demo.vcd)
run(0 export ${WORK}/demo.kvx ${WORK}/demo.sr)
table_rows(own ${WORK}/demo.kvx)

# sigrok-cli reads all 2048 samples of each signal of the session.
sigrok_csv(direct ${WORK}/demo.sr ACLK,A0,A15,BCLK,B15)
string(REGEX MATCHALL "\n" lines "${direct}")
list(LENGTH lines count)
if(NOT count EQUAL 2049)  # the type line, then one line per sample
    message(FATAL_ERROR "sigrok-cli read ${count} lines of demo.sr, not 2049")
endif()

# What sigrok-cli reads it saves as a session of its own; imported at the capture's rate, its
# samples are the capture's. The dump is read at its time unit (10 ns, 128 per sample).
foreach(form sr vcd)
    sigrok_convert(${WORK}/demo.${form} ${WORK}/via-${form}.sr)
    run(0 import ${WORK}/via-${form}.sr ${WORK}/via-${form}.kvx --rate "800 KS/s")
    table_rows(through ${WORK}/via-${form}.kvx)
    expect_same("${through}" "${own}" "Korvix → .${form} → sigrok-cli")
endforeach()

# A session saved by sigrok-cli from its demo device, at the rate of 800 KS/s.
# Its analog channels are left out here (their skipping is noted, a unit test checks it).
execute_process(COMMAND ${SIGROK} -d demo -C D0,D1,D2,D3,D4,D5,D6,D7 --config samplerate=781250 --samples 2048
                        -o ${WORK}/device.sr
                RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "sigrok-cli -d demo: status ${status}\n${err}")
endif()
run(0 import ${WORK}/device.sr ${WORK}/device.kvx)
expect_in("${err}" "sampled at 800 KS/s")
run(0 export ${WORK}/device.kvx ${WORK}/device-back.sr)
sigrok_csv(theirs ${WORK}/device.sr D0,D1,D2,D3,D4,D5,D6,D7)
sigrok_csv(ours ${WORK}/device-back.sr D0,D1,D2,D3,D4,D5,D6,D7)
# D0 … D7 took the free signals in list order, ACLK and A0 … A6, under their names.
run(0 info ${WORK}/device.kvx --json)
expect_in("${out}" "\"D0\"")
expect_same("${ours}" "${theirs}" "sigrok-cli's demo session imported")
