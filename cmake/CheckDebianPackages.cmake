# SPDX-FileCopyrightText: 2026 The dbprogress developers
# SPDX-License-Identifier: MIT

cmake_minimum_required(VERSION 3.25)
# Makes the Debian source and binary packages with dpkg-buildpackage from a
# clean copy of the checkout, as make package does but without the tests (the
# normal build has just run them) and so without what only they need. Checks
# the packages' names and fields, that the build used no file of a package
# that debian/control marks <!nocheck>, that lintian finds nothing wrong and
# hardening-check finds the program hardened; then extracts them into a
# scratch root as dpkg would install them and builds the examples and a
# plug-in against what they hold.
#   -DSOURCE_DIR=<tree> -DSCRATCH=<scratch folder> -DJOBS=<parallel jobs>
include(${CMAKE_CURRENT_LIST_DIR}/PrefixChecks.cmake)

set(packages ${SCRATCH}/packages)
execute_process(COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_OPTIONS=nocheck parallel=${JOBS}"
        ${SOURCE_DIR}/scripts/build-packages ${packages} -us -uc -Pnocheck
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "dpkg-buildpackage failed:\n${output}")
endif()
file(GLOB changes ${packages}/dbprogress_*.changes)
file(GLOB package_build ${packages}/dbprogress-*/obj-*)

set(root ${SCRATCH}/root)
file(REMOVE_RECURSE ${root})
foreach(package dbprogress-demo libdbprogress-dev libdbprogress-doc)
    file(GLOB deb ${packages}/${package}_*.deb)
    if(NOT deb)
        message(FATAL_ERROR "dpkg-buildpackage made no package ${package}")
    endif()
    set(deb_${package} ${deb})
    execute_process(COMMAND dpkg-deb --extract ${deb} ${root} COMMAND_ERROR_IS_FATAL ANY)
endforeach()

# Fields each package must carry: the program's dependencies are read from
# its binary, the development package's are what its CMake package finds.
# Qt's translations are only recommended: our own words are compiled in.
foreach(package_field_value "dbprogress-demo;Depends;libqt6widgets6"
        "dbprogress-demo;Recommends;qt6-translations-l10n"
        "libdbprogress-dev;Depends;qt6-base-dev" "libdbprogress-dev;Multi-Arch;same"
        "libdbprogress-doc;Architecture;all" "libdbprogress-doc;Multi-Arch;foreign")
    list(GET package_field_value 0 package)
    list(GET package_field_value 1 field)
    list(GET package_field_value 2 value)
    execute_process(COMMAND dpkg-deb --field ${deb_${package}} ${field} OUTPUT_VARIABLE actual
        COMMAND_ERROR_IS_FATAL ANY)
    if(NOT actual MATCHES "(^|, )${value}( |,|\n|$)")
        message(FATAL_ERROR "${package}'s ${field} lacks ${value}: ${actual}")
    endif()
endforeach()

# Without its tests the build must need nothing marked <!nocheck>: none of
# those packages' files may be in its CMake cache, among the files its
# objects include or in its build commands.
file(READ ${SOURCE_DIR}/debian/control control)
string(REGEX REPLACE "(^|\n)#[^\n]*" "" control "${control}")
string(REGEX MATCHALL "[a-z0-9][a-z0-9+.-]+[^,\n]*<!nocheck>" test_only "${control}")
list(TRANSFORM test_only REPLACE "^([a-z0-9+.-]+).*$" "\\1")
# Their files, not the folders they share with other packages.
execute_process(COMMAND dpkg-query --listfiles ${test_only}
    COMMAND sh -c "while read -r path; do [ -d \"$path\" ] || echo \"$path\"; done"
    OUTPUT_FILE ${SCRATCH}/test-only-paths COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ninja -C ${package_build} -t deps OUTPUT_VARIABLE deps COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ninja -C ${package_build} -t commands
    OUTPUT_VARIABLE commands COMMAND_ERROR_IS_FATAL ANY)
file(READ ${package_build}/CMakeCache.txt cache)
string(REGEX REPLACE "[ \t\n;=\"']+" "\n" used "${cache}\n${deps}\n${commands}")
file(WRITE ${SCRATCH}/used-paths "${used}")
execute_process(COMMAND grep --fixed-strings --line-regexp --file=${SCRATCH}/test-only-paths
        ${SCRATCH}/used-paths
    RESULT_VARIABLE result OUTPUT_VARIABLE found)
if(result EQUAL 0)
    message(FATAL_ERROR "the build without tests used files of <!nocheck> packages:\n${found}")
endif()

execute_process(COMMAND lintian --info --pedantic --fail-on error,warning ${changes}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "lintian finds fault with the packages:\n${output}")
endif()
# Control-flow protection is asked of the program only where Debian's flags
# give it: their hardening=+branch came after Debian 12's dpkg-buildflags.
file(STRINGS ${package_build}/CMakeCache.txt cxx_flags REGEX "^CMAKE_CXX_FLAGS:")
set(not_required "")
if(NOT cxx_flags MATCHES "-fcf-protection")
    set(not_required --nocfprotection)
endif()
execute_process(COMMAND hardening-check ${not_required} ${root}/usr/bin/dbprogress-demo
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the packaged program is not hardened:\n${output}")
endif()

check_program_files(${root}/usr)
if(NOT EXISTS ${root}/usr/share/doc/libdbprogress-doc/html/index.html)
    message(FATAL_ERROR "libdbprogress-doc holds no html/index.html")
endif()
check_readme_pictures(${root}/usr/share/doc/libdbprogress-dev)
build_against(${root}/usr ${SOURCE_DIR}/examples/bound-progress ${SCRATCH}/example-build
    ${without_sql_libraries})
build_against(${root}/usr ${SOURCE_DIR}/examples/orders-database ${SCRATCH}/orders-example-build)
load_plugin_against(${root}/usr ${SCRATCH}/plugin-build)
