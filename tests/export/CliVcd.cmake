# korvix-cli export to VCD and import from it, as a user runs them.
include(${CMAKE_CURRENT_LIST_DIR}/../common/CliScript.cmake)

run(0 new ${WORK}/demo.kvx)
run(0 export ${WORK}/demo.kvx ${WORK}/demo.vcd)
file(READ ${WORK}/demo.vcd dump)
expect_in("${dump}" "$timescale 10 ns $end")
expect_in("${dump}" "$var wire 1 ! ACLK $end")
expect_in("${dump}" "$var wire 34 ")
expect_in("${dump}" "#262144\n")

# Read back at the same rate (10, "800 KS/s"), exported again: the same samples.
run(0 import ${WORK}/demo.vcd ${WORK}/back.kvx --rate 10)
expect_in("${err}" "NewBus1 is 34 bits wide: skipped")
run(0 export ${WORK}/demo.kvx ${WORK}/demo.csv)
run(0 export ${WORK}/back.kvx ${WORK}/back.csv)
file(STRINGS ${WORK}/demo.csv a)
file(STRINGS ${WORK}/back.csv b)
list(SUBLIST a 3 -1 a)
list(SUBLIST b 3 -1 b)
if(NOT a STREQUAL b)
    message(FATAL_ERROR "the imported samples differ from the exported ones")
endif()

# Refusals.
file(WRITE ${WORK}/bad.vcd "$var wire 1 ! a")
run(1 import ${WORK}/bad.vcd ${WORK}/x.kvx --rate 10)
expect_in("${err}" "This VCD file can't be read: a $var section has no $end")
run(1 import ${WORK}/missing.vcd ${WORK}/x.kvx --rate 10)
run(1 import ${WORK} ${WORK}/x.kvx --rate 10)
expect_in("${err}" "can't be read: not a regular file")
run(2 import ${WORK}/demo.vcd ${WORK}/x.kvx --rate 18)
run(2 import ${WORK}/demo.vcd ${WORK}/x.kvx)

# Without bus vectors, for readers of one-bit wires only.
run(0 export ${WORK}/demo.kvx ${WORK}/wires.vcd --wires-only)
file(READ ${WORK}/wires.vcd wires)
string(FIND "${wires}" "$var wire 34 " at)
if(NOT at EQUAL -1)
    message(FATAL_ERROR "--wires-only wrote a bus vector")
endif()
run(2 export ${WORK}/demo.kvx ${WORK}/x.csv --wires-only)
