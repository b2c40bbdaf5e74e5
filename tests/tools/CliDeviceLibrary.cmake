# SPDX-License-Identifier: GPL-3.0-or-later
# korvix-cli loads the device library only for capture: without it every other command
# works, and capture says what is missing. ${CLI_WITHOUT} is korvix-cli with a library
# path that holds no libProbeLink.so.1.
include(${CMAKE_CURRENT_LIST_DIR}/../common/CliScript.cmake)

run(0 new ${WORK}/demo.kvx)
set(CLI_REAL ${CLI})
set(CLI ${CLI_WITHOUT})
run(0 info ${WORK}/demo.kvx)
run(0 convert ${WORK}/demo.kvx ${WORK}/copy.kvx)
run(0 export ${WORK}/demo.kvx ${WORK}/demo.csv)
run(0 decode ${WORK}/demo.kvx --i2c A0,A1)
run(4 capture --emulate=counter,instant --mode force)
expect_in("${err}" "korvix-cli capture: the device library libProbeLink.so.1 is missing: ")
# Demo captures need no instrument and so no library.
run(0 capture --demo --mode force)
expect_in("${err}" "the device library libProbeLink.so.1 is missing")

# The real program maps neither the device library nor the USB libraries for info.
set(CLI ${CLI_REAL})
execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_DEBUG=libs ${CLI} info ${WORK}/demo.kvx
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE loads)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "info: status ${status}")
endif()
foreach(library libProbeLink libftdi1 libusb libudev)
    string(FIND "${loads}" "${library}" at)
    if(NOT at EQUAL -1)
        message(FATAL_ERROR "info loaded ${library}:\n${loads}")
    endif()
endforeach()
# capture does load it.
execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_DEBUG=libs ${CLI} capture --emulate=counter,instant --mode force
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE loads)
expect_in("${loads}" "libProbeLink.so")
