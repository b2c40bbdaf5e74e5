# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from the build tree and holds it to Debian's rules: lintian
# finds no error and no warning (skipped with a message where lintian is not installed),
# its version is the project's everywhere (control file, changelog, metainfo), the manual
# pages are there, korvix-cli's names every command and korvix's every option, the desktop
# entry and the AppStream metainfo validate, the bash completion offers the commands and a
# command's options, and a program builds against ProbeLink through probelink.pc.
# cmake -DBUILD=<build tree> -DOUT=<folder> -DLIBDIR=<lib/multiarch> -DVERSION=<version>
#       -DCLI=<korvix-cli> -DKORVIX=<korvix> -DCC=<C compiler> -P PackageLint.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/BuildPackage.cmake)
korvix_build_package(${BUILD} ${OUT} deb)
set(root ${OUT}/root)
execute_process(COMMAND dpkg-deb -x ${deb} ${root} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-deb -x ${deb} failed")
endif()
set(failures)
macro(fail text)
    list(APPEND failures "${text}")
endmacro()

# One version: the control file's, the newest changelog entry's and the newest release's.
execute_process(COMMAND dpkg-deb -f ${deb} Version OUTPUT_VARIABLE control_version OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT control_version STREQUAL VERSION)
    fail("package version ${control_version}, project version ${VERSION}")
endif()
execute_process(COMMAND gzip -dc ${root}/usr/share/doc/korvix/changelog.gz OUTPUT_VARIABLE changelog)
string(REGEX MATCH "^korvix \\(([^)]*)\\)" top "${changelog}")
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
    fail("newest changelog entry \"${top}\", project version ${VERSION}")
endif()
set(metainfo ${root}/usr/share/metainfo/org.korvix.Korvix.metainfo.xml)
file(READ ${metainfo} metainfo_text)
string(REGEX MATCH "<release version=\"([^\"]*)\"" release "${metainfo_text}")
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
    fail("newest metainfo release \"${release}\", project version ${VERSION}")
endif()

# The manual pages; korvix-cli's has a section for every command its --help lists.
foreach(page korvix korvix-cli)
    if(NOT EXISTS ${root}/usr/share/man/man1/${page}.1.gz)
        fail("no manual page ${page}(1)")
    endif()
endforeach()
execute_process(COMMAND gzip -dc ${root}/usr/share/man/man1/korvix-cli.1.gz OUTPUT_VARIABLE cli_page)
execute_process(COMMAND ${CLI} --help OUTPUT_VARIABLE usage)
string(REGEX MATCH "\n[Cc]ommands:\n(  +[a-z][^\n]*\n)+" listed "${usage}")
string(REGEX MATCHALL "\n  +[a-z][a-z0-9-]*" commands "${listed}")
list(LENGTH commands command_count)
if(command_count LESS 5)
    fail("korvix-cli --help lists ${command_count} commands:\n${usage}")
endif()
foreach(command ${commands})
    string(STRIP "${command}" command)
    string(FIND "${cli_page}" "\n.SS ${command}\n" at)
    if(at EQUAL -1)
        fail("korvix-cli(1) has no section for ${command}")
    endif()
endforeach()

# korvix's names every option of its --help.
execute_process(COMMAND gzip -dc ${root}/usr/share/man/man1/korvix.1.gz OUTPUT_VARIABLE program_page)
execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${KORVIX} --help
                OUTPUT_VARIABLE program_usage RESULT_VARIABLE status)
string(REGEX MATCHALL "--[a-z][a-z-]*" options "${program_usage}")
if(NOT status EQUAL 0 OR NOT options)
    fail("korvix --help: status ${status}, ${program_usage}")
endif()
foreach(option ${options})
    string(REPLACE "-" "\\-" roff "${option}")
    string(FIND "${program_page}" "${roff}" at)
    if(at EQUAL -1)
        fail("korvix(1) does not name ${option}")
    endif()
endforeach()

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
    execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${root}/usr/share/applications/korvix.desktop
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT status EQUAL 0 OR out)
        fail("desktop-file-validate: ${out}")
    endif()
else()
    message(STATUS "desktop-file-validate is not installed: the desktop entry's check is skipped")
endif()
find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
    execute_process(COMMAND ${APPSTREAMCLI} validate --no-net --no-color ${metainfo}
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT status EQUAL 0)
        fail("appstreamcli validate: ${out}")
    endif()
else()
    message(STATUS "appstreamcli is not installed: the metainfo's check is skipped")
endif()

# The completion, as bash runs it on Tab, against the build tree's korvix-cli.
set(bash_completion /usr/share/bash-completion/bash_completion)
if(EXISTS ${bash_completion})
    set(script "source ${bash_completion}
source ${root}/usr/share/bash-completion/completions/korvix-cli
complete_words() { COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1)); COMP_LINE=\"$*\"; COMP_POINT=\${#COMP_LINE}
  COMPREPLY=(); _korvix_cli; echo \"\${COMPREPLY[*]}\"; }
complete_words ${CLI} ''
complete_words ${CLI} capture --
complete_words ${CLI} decode in.kvx --parity ''
")
    execute_process(COMMAND bash -c "${script}" OUTPUT_VARIABLE offered RESULT_VARIABLE status)
    string(REPLACE "\n" ";" offered "${offered}")
    list(LENGTH offered lines)
    if(NOT status EQUAL 0 OR lines LESS 3)
        fail("the completion failed: ${offered}")
    else()
        list(GET offered 0 first)
        foreach(command ${commands})
            string(STRIP "${command}" command)
            if(NOT " ${first} " MATCHES " ${command} ")
                fail("Tab after korvix-cli offers \"${first}\", not ${command}")
            endif()
        endforeach()
        list(GET offered 1 options)
        if(NOT " ${options} " MATCHES " --emulate .* --mode ")
            fail("Tab after korvix-cli capture -- offers \"${options}\"")
        endif()
        list(GET offered 2 values)
        if(NOT values STREQUAL "none odd even")
            fail("Tab after --parity offers \"${values}\"")
        endif()
    endif()
else()
    message(STATUS "bash-completion is not installed: the completion's check is skipped")
endif()

# A program of one's own compiles and links against the packaged ProbeLink.
file(WRITE ${OUT}/uses-probelink.c "#include <ProbeLink.h>\nint main(void) { return LACheck(0) == 7; }\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E env PKG_CONFIG_SYSROOT_DIR=${root}
                        PKG_CONFIG_LIBDIR=${root}/usr/${LIBDIR}/pkgconfig pkg-config --cflags --libs probelink
                OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
separate_arguments(flags UNIX_COMMAND "${flags}")
execute_process(COMMAND ${CC} ${OUT}/uses-probelink.c ${flags} -o ${OUT}/uses-probelink
                RESULT_VARIABLE linked OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0 OR NOT linked EQUAL 0)
    fail("building against probelink.pc (${flags}): ${out}")
endif()

find_program(LINTIAN lintian)
if(LINTIAN)
    execute_process(COMMAND ${LINTIAN} --fail-on error,warning ${deb}
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
        fail("lintian:\n${out}${err}")
    endif()
    message(STATUS "lintian: ${out}")
else()
    message(STATUS "lintian is not installed: the package's lint is skipped (scripts/setup.sh installs it)")
endif()

if(failures)
    string(REPLACE ";" "\n" failures "${failures}")
    message(FATAL_ERROR "${failures}")
endif()
