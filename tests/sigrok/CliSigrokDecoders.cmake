# SPDX-License-Identifier: GPL-3.0-or-later
# korvix-cli decode --pd against sigrok-cli on the same captures: the bench instrument's
# I2C, SPI and RS232 traffic, taken at rates that suit each bus, decoded by a table of
# decoders and stacks. Both go through libsigrokdecode, so every annotation (start, end,
# decoder, text) must agree. Skipped without sigrok-cli or libsigrokdecode.
include(${CMAKE_CURRENT_LIST_DIR}/../common/CliScript.cmake)

# Without the library: the list is empty and says why; --pd fails with the same reason, and
# the built-in decoders work as before.
run(0 new ${WORK}/fresh.kvx)
foreach(command "decoders" "decode;${WORK}/fresh.kvx;--pd;uart:rx=B0")
    execute_process(COMMAND ${CMAKE_COMMAND} -E env KORVIX_SIGROKDECODE_LIBRARY=libkorvix-absent.so.4 ${CLI} ${command}
                    RESULT_VARIABLE status OUTPUT_VARIABLE listed ERROR_VARIABLE why)
    if(NOT status EQUAL 1 OR NOT listed STREQUAL "")
        message(FATAL_ERROR "korvix-cli ${command} without libsigrokdecode: status ${status}\n${listed}")
    endif()
    expect_in("${why}" "The sigrok decoders are not available: libkorvix-absent.so.4 could not be loaded")
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E env KORVIX_SIGROKDECODE_LIBRARY=libkorvix-absent.so.4 ${CLI} decode
                        ${WORK}/fresh.kvx --rs232 B0 RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "korvix-cli decode --rs232 without libsigrokdecode: status ${status}")
endif()

find_program(SIGROK sigrok-cli)
if(NOT SIGROK)
    message("SKIP: sigrok-cli is not installed (Debian package sigrok-cli)")
    return()
endif()
execute_process(COMMAND ${CLI} decoders RESULT_VARIABLE status OUTPUT_VARIABLE list ERROR_VARIABLE err)
if(NOT status EQUAL 0)
    message("SKIP: libsigrokdecode cannot be used: ${err}")
    return()
endif()
foreach(id i2c uart spi eeprom24xx spiflash)
    expect_in("\n${list}" "\n${id}\t")
endforeach()

# A stack that does not fit its decoders is a wrong argument (2), named before the file is
# read, as a wrong signal of a built-in decoder is; a decoder's own error stays status 1.
foreach(case "nosuch|There is no sigrok decoder 'nosuch'"
             "uart:rx=Z9|not 'Z9'"
             "uart:colour=red|uart has no channel or option 'colour'"
             "uart:rx=B0:-nothing|uart has no annotation row 'nothing'"
             "eeprom24xx|eeprom24xx reads the output of another decoder")
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 layer)
    list(GET case 1 why)
    foreach(file ${WORK}/fresh.kvx ${WORK}/missing.kvx)
        run(2 decode ${file} --pd ${layer})
        expect_in("${err}" "korvix-cli decode: ")
        expect_in("${err}" "${why}")
        expect_in("${err}" "korvix-cli help decode")
    endforeach()
endforeach()

# One bench capture at RATE into WORK/NAME.kvx and WORK/NAME.sr.
function(bench_capture name rate)
    run(0 capture --emulate=bench,instant --rate ${rate} --output ${WORK}/${name}.kvx)
    run(0 export ${WORK}/${name}.kvx ${WORK}/${name}.sr)
endfunction()
bench_capture(i2c "800 KS/s")
bench_capture(spi "12 MS/s")
bench_capture(uart "100 KS/s")

# Lines "<first> <end> <decoder> <text>", sorted, ";" kept out of the list.
function(sorted var text)
    string(REPLACE ";" "<semicolon>" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    list(REMOVE_ITEM lines "")
    list(SORT lines)
    set(${var} "${lines}" PARENT_SCOPE)
endfunction()

# CAPTURE decoded with the --pd layers given after it, by both programs.
function(compare capture)
    set(pd)
    set(stack)
    foreach(layer ${ARGN})
        list(APPEND pd --pd ${layer})
        if(stack)
            string(APPEND stack ",")
        endif()
        string(APPEND stack "${layer}")
    endforeach()
    run(0 decode ${WORK}/${capture}.kvx ${pd})
    string(REGEX REPLACE "(^|\n)([0-9]+) ([0-9]+) ([^. ]+)\\.[^ ]+ " "\\1\\2 \\3 \\4 " ours "${out}")
    execute_process(COMMAND ${SIGROK} -i ${WORK}/${capture}.sr -P ${stack} --protocol-decoder-samplenum
                    RESULT_VARIABLE status OUTPUT_VARIABLE theirs ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "sigrok-cli -P ${stack}: status ${status}\n${err}")
    endif()
    string(REGEX REPLACE "(^|\n)([0-9]+)-([0-9]+) ([^ ]+)-[0-9]+: " "\\1\\2 \\3 \\4 " theirs "${theirs}")
    sorted(a "${ours}")
    sorted(b "${theirs}")
    list(LENGTH a count)
    if(count LESS 10)
        message(FATAL_ERROR "${stack}: only ${count} annotations on ${capture}:\n${out}")
    endif()
    if(NOT a STREQUAL b)
        string(REPLACE ";" "\n" a "${a}")
        string(REPLACE ";" "\n" b "${b}")
        file(WRITE ${WORK}/korvix.txt "${a}\n")
        file(WRITE ${WORK}/sigrok-cli.txt "${b}\n")
        message(FATAL_ERROR "${stack} on ${capture}: the annotations differ (see ${WORK})")
    endif()
    message("${stack} on ${capture}: ${count} annotations agree")
endfunction()

compare(i2c i2c:scl=A0:sda=A1)
compare(i2c i2c:scl=A0:sda=A1 eeprom24xx)
compare(spi spi:clk=A2:cs=A3:mosi=A4:miso=A5)
compare(spi spi:clk=A2:cs=A3:mosi=A4:miso=A5 spiflash)
compare(uart uart:rx=B0:baudrate=9600:parity=odd:invert_rx=yes)

# A row left out is neither printed nor in the way of the others.
run(0 decode ${WORK}/uart.kvx --pd uart:rx=B0:baudrate=9600:parity=odd:invert_rx=yes)
set(all "${out}")
expect_in("${all}" " uart.rx-data ")
run(0 decode ${WORK}/uart.kvx --pd uart:rx=B0:baudrate=9600:parity=odd:invert_rx=yes:-rx-data)
string(FIND "${out}" " uart.rx-data " at)
if(NOT at EQUAL -1 OR out STREQUAL "")
    message(FATAL_ERROR "uart without its rx-data row:\n${out}")
endif()
string(REGEX REPLACE "[^\n]* uart\\.rx-data [^\n]*\n" "" rest "${all}")
if(NOT out STREQUAL rest)
    message(FATAL_ERROR "uart without its rx-data row printed other lines than the rest of them")
endif()

# The characters of the sigrok uart are those of the built-in RS232 row.
run(0 decode ${WORK}/uart.kvx --pd uart:rx=B0:baudrate=9600:parity=odd:invert_rx=yes)
string(REGEX MATCHALL "uart\\.rx-data [0-9A-F][0-9A-F]\n" sigrok_bytes "${out}")
string(REGEX REPLACE "uart\\.rx-data ([0-9A-F]+)\n" "0x\\1" sigrok_bytes "${sigrok_bytes}")
run(0 decode ${WORK}/uart.kvx --rs232 B0 --baud 9600 --parity odd)
string(REGEX MATCHALL " 0x[0-9A-F]+\n" builtin_bytes "${out}")
set(padded)
foreach(b ${builtin_bytes})
    string(STRIP "${b}" b)
    string(REGEX REPLACE "^0x([0-9A-F])$" "0x0\\1" b "${b}")
    list(APPEND padded "${b}")
endforeach()
if(NOT sigrok_bytes STREQUAL padded)
    message(FATAL_ERROR "uart read ${sigrok_bytes}, the built-in RS232 row ${padded}")
endif()
list(LENGTH padded count)
message("uart and the built-in RS232 row: the same ${count} characters")
