# SPDX-License-Identifier: GPL-3.0-or-later
# korvix_add_test(NAME SOURCES src... [LIBS lib...] [THREADED] [GUI] [RESOURCES])
# One GoogleTest executable per tested unit folder. THREADED tests also run in the
# ThreadSanitizer job; GUI tests are built only with Qt and run on the offscreen platform.
# RESOURCES tests read the shipped language files and guide from the source tree, at
# KORVIX_RESOURCE_DIR.
function(korvix_add_test name)
    cmake_parse_arguments(T "THREADED;GUI;RESOURCES" "" "SOURCES;LIBS" ${ARGN})
    if(KORVIX_THREADED_ONLY AND NOT T_THREADED)
        return()
    endif()
    if(T_GUI AND NOT KORVIX_GUI)
        return()
    endif()
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    if(T_RESOURCES)
        target_compile_definitions(${name} PRIVATE KORVIX_RESOURCE_DIR="${PROJECT_SOURCE_DIR}/app/resources")
    endif()
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen TIMEOUT 300)
endfunction()

if(KORVIX_TESTS)
    find_package(GTest REQUIRED)
    include(GoogleTest)
endif()
