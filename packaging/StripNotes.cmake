# SPDX-License-Identifier: GPL-3.0-or-later
# CPack runs this on the staged files before it builds the package: the programs and the
# library lose the compilers' .comment and .note sections, as Debian's own packages do
# (CPack's stripping keeps them).
find_program(OBJCOPY objcopy)
if(NOT OBJCOPY)
    return()
endif()
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(file ${staged})
    if(IS_SYMLINK "${file}")
        continue()
    endif()
    file(READ "${file}" magic LIMIT 4 HEX)
    if(magic STREQUAL "7f454c46")
        execute_process(COMMAND ${OBJCOPY} --remove-section=.comment --remove-section=.note "${file}"
                        RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "objcopy ${file} failed")
        endif()
    endif()
endforeach()
