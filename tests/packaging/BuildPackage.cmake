# SPDX-License-Identifier: GPL-3.0-or-later
# korvix_build_package(BUILD OUT DEB): builds the Debian package from the build tree BUILD
# with CPack (its install step into a staging folder, then dpkg-deb) into the emptied
# folder OUT and sets DEB to the one .deb made.
function(korvix_build_package build out deb)
    file(REMOVE_RECURSE ${out})
    file(MAKE_DIRECTORY ${out})
    execute_process(COMMAND cpack -G DEB --config ${build}/CPackConfig.cmake -B ${out}
                    RESULT_VARIABLE built OUTPUT_VARIABLE log ERROR_VARIABLE log)
    if(NOT built EQUAL 0)
        message(FATAL_ERROR "cpack failed:\n${log}")
    endif()
    file(GLOB debs ${out}/*.deb)
    list(LENGTH debs count)
    if(NOT count EQUAL 1)
        message(FATAL_ERROR "expected one .deb in ${out}, found: ${debs}")
    endif()
    set(${deb} ${debs} PARENT_SCOPE)
endfunction()
