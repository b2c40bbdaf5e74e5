# SPDX-License-Identifier: GPL-3.0-or-later
# korvix_add_child_directories(): adds every child folder of the current source folder
# that has a CMakeLists.txt, so that each subsystem owns its own folder's build lines.
function(korvix_add_child_directories)
    file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
    foreach(c ${children})
        if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${c}/CMakeLists.txt)
            add_subdirectory(${c})
        endif()
    endforeach()
endfunction()
