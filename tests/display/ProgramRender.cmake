# SPDX-License-Identifier: GPL-3.0-or-later
# Runs korvix PROJECT --render as a script runs it: pictures of the project's capture with
# no window, and exit status 1 with a message when the project or the picture fails.
include(${CMAKE_CURRENT_LIST_DIR}/../common/CliScript.cmake)

# The program runs from a folder of its own (a hard link of it, its Language folder, the
# device library's folder where its library path looks), so no lan.set or cel.ini left in
# the build folder chooses its language or switches, and no user setting reaches it.
get_filename_component(built ${KORVIX} DIRECTORY)
set(program ${WORK}/program)
file(REMOVE_RECURSE ${program} ${WORK}/dll ${WORK}/config)
file(MAKE_DIRECTORY ${program} ${WORK}/config)
file(CREATE_LINK ${KORVIX} ${program}/korvix COPY_ON_ERROR)
file(COPY ${built}/Language DESTINATION ${program})
file(CREATE_LINK ${built}/../dll ${WORK}/dll SYMBOLIC)
set(KORVIX ${program}/korvix)

function(render expected_status)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_CONFIG_HOME=${WORK}/config ${KORVIX} ${ARGN}
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL expected_status)
        message(FATAL_ERROR "korvix ${ARGN}: status ${status}, expected ${expected_status}\n${err}")
    endif()
    set(err "${err}" PARENT_SCOPE)
endfunction()

function(expect_head file hex)
    file(READ ${file} head LIMIT 8 HEX)
    string(FIND "${head}" "${hex}" at)
    if(NOT at EQUAL 0)
        message(FATAL_ERROR "${file} starts with ${head}, not ${hex}")
    endif()
endfunction()

run(0 new ${WORK}/demo.kvx)
unset(ENV{QT_QPA_PLATFORM})  # the program chooses the off-screen platform itself

render(0 ${WORK}/demo.kvx --render ${WORK}/demo.png --size 800x400)
expect_head(${WORK}/demo.png "89504e470d0a1a0a")
file(READ ${WORK}/demo.png ihdr OFFSET 16 LIMIT 8 HEX)
if(NOT ihdr STREQUAL "0000032000000190")
    message(FATAL_ERROR "the PNG is not 800 x 400: ${ihdr}")
endif()

# At a scale of 2 the picture has twice the pixels each way, for the same window.
render(0 ${WORK}/demo.kvx --render ${WORK}/demo2.png --size 800x400 --scale 2)
file(READ ${WORK}/demo2.png ihdr OFFSET 16 LIMIT 8 HEX)
if(NOT ihdr STREQUAL "0000064000000320")
    message(FATAL_ERROR "the PNG at scale 2 is not 1600 x 800: ${ihdr}")
endif()
render(2 ${WORK}/demo.kvx --render ${WORK}/x.png --scale 9)
expect_in("${err}" "--scale wants a whole number from 1 to 4, not 9")

render(0 ${WORK}/demo.kvx --render ${WORK}/demo.pdf --size 800x400)
expect_head(${WORK}/demo.pdf "255044462d")
file(STRINGS ${WORK}/demo.pdf box REGEX "/MediaBox")
expect_in("${box}" "/MediaBox [0 0 800.000000 400.000000]")

render(0 ${WORK}/demo.kvx --render ${WORK}/demo.bmp)
expect_head(${WORK}/demo.bmp "424d")
file(SIZE ${WORK}/demo.bmp size)
# 1280 × 800 at 24 bits: 54 header bytes and 3840 bytes a row.
if(NOT size EQUAL 3072054)
    message(FATAL_ERROR "the BMP has ${size} bytes")
endif()

# Refusals: a project that cannot be read, a picture that cannot be written.
render(1 ${WORK}/missing.kvx --render ${WORK}/x.png)
expect_in("${err}" "Couldn't open file:")
file(WRITE ${WORK}/notes.kvx "not a project")
render(1 ${WORK}/notes.kvx --render ${WORK}/x.png)
render(1 ${WORK}/demo.kvx --render ${WORK}/missing/x.png)
expect_in("${err}" "Couldn't save file:")
if(EXISTS ${WORK}/x.png)
    message(FATAL_ERROR "a refused project left a picture")
endif()
render(2 ${WORK}/demo.kvx --render ${WORK}/x.jpg)
