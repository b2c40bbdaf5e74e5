# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from the build tree and checks that it holds the program, the
# command-line tool, the device library with its development files, the udev rule, the desktop entry,
# the icon, the MIME type, the language files and the guide with its pictures, in their
# Debian places.
# cmake -DBUILD=<build tree> -DOUT=<folder> -DLIBDIR=<lib/multiarch> -P PackageContents.cmake
include(${CMAKE_CURRENT_LIST_DIR}/BuildPackage.cmake)
korvix_build_package(${BUILD} ${OUT} debs)
execute_process(COMMAND dpkg-deb -c ${debs} OUTPUT_VARIABLE listing RESULT_VARIABLE listed)
execute_process(COMMAND dpkg-deb -f ${debs} Depends OUTPUT_VARIABLE depends)
if(NOT listed EQUAL 0)
    message(FATAL_ERROR "dpkg-deb -c failed")
endif()
set(expected
    ./usr/bin/korvix
    ./usr/bin/korvix-cli
    ./usr/${LIBDIR}/korvix/libProbeLink.so.1.0.0
    ./usr/${LIBDIR}/korvix/libProbeLink.so.1
    ./usr/${LIBDIR}/korvix/libProbeLink.so
    ./usr/${LIBDIR}/pkgconfig/probelink.pc
    ./usr/include/ProbeLink.h
    ./usr/lib/udev/rules.d/60-korvix-probelink.rules
    ./usr/lib/udev/rules.d/61-korvix-probelink-plugdev.rules
    ./usr/lib/udev/rules.d/61-korvix-probelink-uaccess.rules
    ./usr/share/applications/korvix.desktop
    ./usr/share/icons/hicolor/scalable/apps/korvix.svg
    ./usr/share/mime/packages/korvix-kvx.xml
    ./usr/share/korvix/Language/Deutsch.lug
    "./usr/share/korvix/Korvix User Guide.html"
    ./usr/share/korvix/images/korvix-main-window.png)
set(missing)
foreach(path ${expected})
    string(FIND "${listing}" " ${path}\n" at)
    if(at EQUAL -1)
        string(FIND "${listing}" " ${path} -> " at)
    endif()
    if(at EQUAL -1)
        list(APPEND missing "${path}")
    endif()
endforeach()
if(missing)
    message(FATAL_ERROR "missing from the package: ${missing}\n${listing}")
endif()
foreach(dependency libqt6widgets6 libftdi1 libzip4)
    string(FIND "${depends}" "${dependency}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "Depends lacks ${dependency}: ${depends}")
    endif()
endforeach()
string(FIND "${listing}" "./usr/bin/Language" stray)
if(NOT stray EQUAL -1)
    message(FATAL_ERROR "language files beside /usr/bin")
endif()
message(STATUS "package ${debs} holds every path; Depends: ${depends}")
