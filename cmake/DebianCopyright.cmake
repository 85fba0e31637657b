# SPDX-FileCopyrightText: 2026 The dbprogress developers
# SPDX-License-Identifier: MIT

cmake_minimum_required(VERSION 3.25)
# Writes debian/copyright as LICENSE and .reuse/dep5 say it: the header of
# .reuse/dep5, every file under LICENSE's copyright line and licence, then
# .reuse/dep5's own paragraphs, and LICENSE's text. Debian names the MIT
# licence Expat. Given a file to compare with, fails unless it is the same,
# as the test debian_copyright does with the committed debian/copyright.
#   -DSOURCE_DIR=<tree> -DOUTPUT=<file> [-DCOMPARE_WITH=<file>]
set(debian_license_names "MIT=Expat")

function(debian_license_name spdx out)
    foreach(entry IN LISTS debian_license_names)
        if(entry MATCHES "^${spdx}=(.+)$")
            set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
            return()
        endif()
    endforeach()
    message(FATAL_ERROR "no Debian name known for the licence ${spdx}")
endfunction()

file(STRINGS ${SOURCE_DIR}/LICENSE copyright_lines REGEX "^Copyright ")
list(LENGTH copyright_lines count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "LICENSE has ${count} copyright lines, not one")
endif()
string(REGEX REPLACE "^Copyright " "" copyright "${copyright_lines}")
file(READ ${SOURCE_DIR}/LICENSE license)
if(NOT license MATCHES "^([^\n]+) License\n")
    message(FATAL_ERROR "LICENSE does not start with the licence's name")
endif()
debian_license_name(${CMAKE_MATCH_1} license_name)
# The licence's text is what follows the copyright line, each empty line a
# lone dot and every line indented, as in a DEP-5 paragraph.
string(REGEX REPLACE "^.*\nCopyright [^\n]*\n\n" "" license_text "${license}")
string(REGEX REPLACE "\n+$" "" license_text "${license_text}")
string(REPLACE "\n\n" "\n.\n" license_text "${license_text}")
string(REPLACE "\n" "\n " license_text " ${license_text}")

# .reuse/dep5's paragraphs, without its comments, its licences by Debian's names.
file(READ ${SOURCE_DIR}/.reuse/dep5 dep5)
string(REGEX REPLACE "(^|\n)#[^\n]*" "" dep5 "${dep5}")
string(REGEX REPLACE "^\n+" "" dep5 "${dep5}")
string(REGEX REPLACE "\n\n+" "\n\n" dep5 "${dep5}")
string(REGEX MATCHALL "(^|\n)License: [^\n]+" dep5_licenses "${dep5}")
list(REMOVE_DUPLICATES dep5_licenses)
foreach(entry IN LISTS dep5_licenses)
    string(REGEX REPLACE "^\n?License: " "" spdx "${entry}")
    debian_license_name(${spdx} name)
    string(REGEX REPLACE "(^|\n)License: ${spdx}(\n|$)" "\\1License: ${name}\\2" dep5 "${dep5}")
endforeach()
if(NOT dep5 MATCHES "^(Format: [^\n]*\n([^\n]+\n)*)\n(.*[^\n])\n*$")
    message(FATAL_ERROR ".reuse/dep5 does not start with a Format header paragraph")
endif()
set(header "${CMAKE_MATCH_1}")
set(file_paragraphs "${CMAKE_MATCH_3}")

file(WRITE ${OUTPUT} "${header}
Files: *
Copyright: ${copyright}
License: ${license_name}

${file_paragraphs}

License: ${license_name}
${license_text}
")
if(DEFINED COMPARE_WITH)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${COMPARE_WITH}
        RESULT_VARIABLE differs)
    if(differs)
        message(FATAL_ERROR "${COMPARE_WITH} is not what LICENSE and .reuse/dep5 say; write it "
            "anew with: cmake -DSOURCE_DIR=. -DOUTPUT=debian/copyright -P cmake/DebianCopyright.cmake")
    endif()
endif()
