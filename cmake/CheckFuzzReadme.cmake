# SPDX-License-Identifier: GPL-3.0-or-later
# Every fuzz target (a folder of fuzz/ with its CMakeLists.txt) is listed in fuzz/README.md
# as "- `NAME/`".
# cmake -DROOT=<source tree> -P CheckFuzzReadme.cmake
file(READ ${ROOT}/fuzz/README.md readme)
file(GLOB targets RELATIVE ${ROOT}/fuzz ${ROOT}/fuzz/*/CMakeLists.txt)
set(missing)
set(count 0)
foreach(target ${targets})
    get_filename_component(name ${target} DIRECTORY)
    math(EXPR count "${count} + 1")
    string(FIND "${readme}" "- `${name}/`" at)
    if(at EQUAL -1)
        list(APPEND missing ${name})
    endif()
endforeach()
if(missing)
    message(FATAL_ERROR "fuzz/README.md does not list the fuzz target(s): ${missing}")
endif()
message(STATUS "fuzz README lists all ${count} targets")
