# SPDX-FileCopyrightText: 2026 The dbprogress developers
# SPDX-License-Identifier: MIT

cmake_minimum_required(VERSION 3.25)
# Makes the Debian packages as make package does, checks their names and
# dependencies, extracts both into a scratch root as dpkg would install them
# and builds the example against what they hold.
#   -DSOURCE_DIR=<tree> -DBUILD_DIR=<build> -DSCRATCH=<scratch folder>
include(${CMAKE_CURRENT_LIST_DIR}/PrefixChecks.cmake)

file(REMOVE_RECURSE ${SCRATCH})
execute_process(COMMAND cpack --config ${BUILD_DIR}/CPackConfig.cmake -B ${SCRATCH}/packages
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cpack failed:\n${output}")
endif()

# Each package with a dependency it must declare: the program's are read
# from its binary, the development package's are what its CMake package finds.
set(root ${SCRATCH}/root)
foreach(package_and_needs "dbprogress-demo;libqt6widgets6" "libdbprogress-dev;qt6-base-dev")
    list(GET package_and_needs 0 package)
    list(GET package_and_needs 1 needed)
    file(GLOB deb ${SCRATCH}/packages/${package}_*.deb)
    if(NOT deb)
        message(FATAL_ERROR "cpack made no package ${package}")
    endif()
    execute_process(COMMAND dpkg-deb --field ${deb} Depends OUTPUT_VARIABLE depends
        COMMAND_ERROR_IS_FATAL ANY)
    if(NOT depends MATCHES "(^|, )${needed}( |,|\n|$)")
        message(FATAL_ERROR "${package} does not depend on ${needed}: ${depends}")
    endif()
    execute_process(COMMAND dpkg-deb --extract ${deb} ${root} COMMAND_ERROR_IS_FATAL ANY)
endforeach()

check_program_files(${root}/usr)
build_against(${root}/usr ${SOURCE_DIR}/examples/bound-progress ${SCRATCH}/example-build)
