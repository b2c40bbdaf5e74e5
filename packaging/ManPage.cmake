# SPDX-License-Identifier: GPL-3.0-or-later
# Writes a program's manual page from its own --help and --version with help2man, so that
# the page never drifts from the program, and its gzip -9n copy for the package.
# cmake -DPROGRAM=<program> -DNAME=<name> -DSUMMARY=<one line> -DVERSION=<version>
#       -DINCLUDE=<help2man include file> -DOUT=<page.1> [-DCOMMANDS=ON] -P ManPage.cmake
# COMMANDS=ON adds a COMMANDS section with the help of every command the program's --help
# lists under "Commands:" (korvix-cli help COMMAND).
set(include_file ${OUT}.include)
file(READ ${INCLUDE} include_text)
if(COMMANDS)
    execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE usage RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${PROGRAM} --help: status ${status}")
    endif()
    string(REGEX MATCH "\n[Cc]ommands:\n(  +[a-z][^\n]*\n)+" listed "${usage}")
    string(REGEX MATCHALL "\n  +[a-z][a-z0-9-]*" names "${listed}")
    if(NOT names)
        message(FATAL_ERROR "${PROGRAM} --help lists no commands:\n${usage}")
    endif()
    string(APPEND include_text "\n[COMMANDS]\n")
    foreach(name ${names})
        string(STRIP "${name}" name)
        execute_process(COMMAND ${PROGRAM} help ${name} OUTPUT_VARIABLE help RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "${PROGRAM} help ${name}: status ${status}")
        endif()
        # The help as written, in roff: backslashes and minus signs escaped, a line that
        # starts with a dot or an apostrophe kept as text.
        string(REPLACE "\\" "\\e" help "${help}")
        string(REPLACE "-" "\\-" help "${help}")
        string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
        string(APPEND include_text ".SS ${name}\n.nf\n${help}.fi\n")
    endforeach()
endif()
file(WRITE ${include_file} "${include_text}")
execute_process(COMMAND help2man --no-info --name=${SUMMARY} --include=${include_file} --output=${OUT}
                        ${PROGRAM}
                RESULT_VARIABLE status ERROR_VARIABLE error)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "help2man ${NAME}: ${error}")
endif()
# The page's version is the program's --version, which is the package's.
file(STRINGS ${OUT} header REGEX "^\\.TH ")
if(NOT header MATCHES " ${VERSION}\"")
    message(FATAL_ERROR "${NAME}(1) names another version than ${VERSION}: ${header}")
endif()
execute_process(COMMAND gzip -9nf --keep ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip ${OUT} failed")
endif()
