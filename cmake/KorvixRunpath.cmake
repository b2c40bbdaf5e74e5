# SPDX-License-Identifier: GPL-3.0-or-later
# Library search paths of installed targets. CMake pads a build-tree path with colons so
# that installing can edit it in place; every empty entry means the current folder. So an
# installed target carries a path of its own in the build tree as well, and installing
# rewrites it (shorter, so in place) to the installed layout.
#
# korvix_installed_runpath(TARGET BUILD INSTALLED FILE): BUILD and INSTALLED are
# $ORIGIN-relative lists (empty for none); FILE is the installed file below the prefix.
# The build tree's path also holds INSTALLED (a folder the build tree does not have), so
# that it is never shorter than the installed one.
function(korvix_installed_runpath target build installed file)
    set(path "${build}")
    if(installed)
        set(path "${build}:${installed}")
    endif()
    set_target_properties(${target} PROPERTIES BUILD_WITH_INSTALL_RPATH ON INSTALL_RPATH "${path}")
    string(REPLACE "$" "\\$" escaped "${installed}")
    install(CODE "file(RPATH_SET FILE \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${file}\" NEW_RPATH \"${escaped}\")")
endfunction()
