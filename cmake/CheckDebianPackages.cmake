# SPDX-FileCopyrightText: 2026 The dbprogress developers
# SPDX-License-Identifier: MIT

cmake_minimum_required(VERSION 3.25)
# Makes the Debian packages as make package does, checks their names and
# dependencies, has lintian find nothing wrong with them and hardening-check
# find the program hardened, extracts them into a scratch root as dpkg would
# install them and builds the example and a plug-in against what they hold.
#   -DSOURCE_DIR=<tree> -DBUILD_DIR=<build> -DSCRATCH=<scratch folder>
include(${CMAKE_CURRENT_LIST_DIR}/PrefixChecks.cmake)

file(REMOVE_RECURSE ${SCRATCH})
execute_process(COMMAND cpack --config ${BUILD_DIR}/CPackConfig.cmake -B ${SCRATCH}/packages
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cpack failed:\n${output}")
endif()

set(root ${SCRATCH}/root)
set(debs "")
foreach(package dbprogress-demo libdbprogress-dev libdbprogress-doc)
    file(GLOB deb ${SCRATCH}/packages/${package}_*.deb)
    if(NOT deb)
        message(FATAL_ERROR "cpack made no package ${package}")
    endif()
    list(APPEND debs ${deb})
    set(deb_${package} ${deb})
    execute_process(COMMAND dpkg-deb --extract ${deb} ${root} COMMAND_ERROR_IS_FATAL ANY)
endforeach()

# Fields each package must carry: the program's dependencies are read from
# its binary, the development package's are what its CMake package finds,
# and Multi-Arch is added after CPack, which would not stop if that failed.
# Qt's translations are only recommended: our own words are compiled in.
foreach(package_field_value "dbprogress-demo;Depends;libqt6widgets6"
        "dbprogress-demo;Recommends;qt6-translations-l10n"
        "libdbprogress-dev;Depends;qt6-base-dev" "libdbprogress-dev;Multi-Arch;same"
        "libdbprogress-doc;Architecture;all")
    list(GET package_field_value 0 package)
    list(GET package_field_value 1 field)
    list(GET package_field_value 2 value)
    execute_process(COMMAND dpkg-deb --field ${deb_${package}} ${field} OUTPUT_VARIABLE actual
        COMMAND_ERROR_IS_FATAL ANY)
    if(NOT actual MATCHES "(^|, )${value}( |,|\n|$)")
        message(FATAL_ERROR "${package}'s ${field} lacks ${value}: ${actual}")
    endif()
endforeach()

execute_process(COMMAND lintian --info --pedantic --fail-on error,warning ${debs}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "lintian finds fault with the packages:\n${output}")
endif()
# Control-flow protection is asked of the program only where Debian's flags
# give it: their hardening=+branch came after this build's dpkg-buildflags.
file(STRINGS ${BUILD_DIR}/CMakeCache.txt cxx_flags REGEX "^CMAKE_CXX_FLAGS:")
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
build_against(${root}/usr ${SOURCE_DIR}/examples/bound-progress ${SCRATCH}/example-build)
build_against(${root}/usr ${SOURCE_DIR}/examples/orders-database ${SCRATCH}/orders-example-build)
load_plugin_against(${root}/usr ${SCRATCH}/plugin-build)
