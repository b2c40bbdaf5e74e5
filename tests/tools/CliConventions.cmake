# SPDX-License-Identifier: GPL-3.0-or-later
# The command-line conventions both programs keep, as a table: --help on standard output
# with status 0, --version, --name=VALUE and "--", "-" as a stream or refused with a
# message, errors as "korvix-cli: FILE: reason", status 2 for every usage error.
include(${CMAKE_CURRENT_LIST_DIR}/../common/CliScript.cmake)

run(0 new ${WORK}/demo.kvx)
file(WRITE ${WORK}/dump.vcd "$timescale 1 ns $end\n$var wire 1 ! clk $end\n$enddefinitions $end\n#0\n1!\n")
set(p ${WORK}/demo.kvx)
# status|where (out, err)|expected text|arguments...
set(cases
    "0|out|korvix-cli (Korvix) ${VERSION}\n|--version"
    "0|out|Usage: korvix-cli COMMAND|--help"
    "0|out|Usage: korvix-cli COMMAND|-h"
    "0|out|usage: korvix-cli export|help|export"
    "0|out|usage: korvix-cli decode|decode|--help"
    "2|err|no command given|"
    "2|err|unknown command 'nosuch'|nosuch"
    "2|err|unknown command 'nosuch'|help|nosuch"
    "2|err|a project is written to a file, not to standard output|new|-"
    "2|err|a project is written to a file, not to standard output|convert|${p}|-"
    "2|err|a project is written to a file, not to standard output|import|${WORK}/dump.vcd|-|--rate|10"
    "2|err|korvix-cli new: unrecognized option '--bogus'|new|${WORK}/x.kvx|--bogus"
    "2|err|korvix-cli info: unrecognized option '--bogus'|info|${p}|--bogus"
    "2|err|korvix-cli convert: unrecognized option '--bogus'|convert|${p}|${WORK}/x.kvx|--bogus"
    "2|err|korvix-cli export: unrecognized option '--bogus'|export|${p}|${WORK}/x.csv|--bogus"
    "2|err|korvix-cli import: unrecognized option '--bogus'|import|${WORK}/dump.vcd|${WORK}/x.kvx|--bogus"
    "2|err|unrecognized option '--bogus'|decode|${p}|--i2c|A0,A1|--bogus"
    "2|err|unrecognized option '--bogus'|capture|--emulate=counter,instant|--bogus"
    "2|err|korvix-cli find: unrecognized option '--bogus'|find|${p}|--bogus"
    "2|err|korvix-cli stats: unrecognized option '--bogus'|stats|${p}|--signal|A0|--bogus"
    "0|out|ACLK|stats|--signal=ACLK|--|${p}"
    "2|err|korvix-cli decoders: unrecognized option '--bogus'|decoders|--bogus"
    "2|err|option '--rate' requires a value|import|${WORK}/dump.vcd|${WORK}/x.kvx|--rate"
    "2|err|option '--json' takes no value|info|${p}|--json=yes"
    "2|err|--rate takes a rate text such as \"800 KS/s\" or an index 0-17, not '18'|import|${WORK}/dump.vcd|${WORK}/x.kvx|--rate=18"
    "1|err|korvix-cli: ${WORK}/missing.kvx: Couldn't open file:|info|${WORK}/missing.kvx"
    "1|err|korvix-cli: ${WORK}/no/x.kvx: Couldn't save file:|new|${WORK}/no/x.kvx"
    "1|err|korvix-cli: ${WORK}/no/x.csv: Couldn't save file:|export|${p}|${WORK}/no/x.csv"
    "0|out|\"sampleCount\"|info|--json|--|${p}"
    "0|out|Sample Period,Trigger Sample,CompressData|export|${p}|-")
foreach(case ${cases})
    string(REPLACE "|" ";" fields "${case}")
    list(POP_FRONT fields status where expected)
    run(${status} ${fields})
    expect_in("${${where}}" "${expected}")
endforeach()

# --name=VALUE with a blank in the value, operands before the options.
run(0 import ${WORK}/dump.vcd ${WORK}/eq.kvx "--rate=800 KS/s")
run(0 info ${WORK}/eq.kvx)
expect_in("${out}" "800 KS/s")

# Standard input where a file is read.
execute_process(COMMAND ${CLI} info - INPUT_FILE ${p} RESULT_VARIABLE status OUTPUT_VARIABLE out)
expect_in("${status}:${out}" "0:")
expect_in("${out}" "NewBus1")
execute_process(COMMAND ${CLI} import - ${WORK}/stdin.kvx --rate 10 INPUT_FILE ${WORK}/dump.vcd
                RESULT_VARIABLE status ERROR_VARIABLE err)
expect_in("${status}:${err}" "0:")

if(GUI)
    set(CLI ${GUI})
    set(cases
        "0|out|korvix (Korvix) ${VERSION}\n|--version"
        "0|out|Usage: korvix [PROJECT.kvx]|--help"
        "0|out|Usage: korvix [PROJECT.kvx]|-h"
        "2|err|korvix: unrecognized option '--bogus'|--bogus"
        "2|err|the screenshot file must end in .png: x.bmp|--screenshot=x.bmp"
        "2|err|a project is read from a file, not from standard input|-")
    foreach(case ${cases})
        string(REPLACE "|" ";" fields "${case}")
        list(POP_FRONT fields status where expected)
        run(${status} ${fields})
        expect_in("${${where}}" "${expected}")
    endforeach()
endif()
