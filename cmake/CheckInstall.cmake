# SPDX-FileCopyrightText: 2026 The dbprogress developers
# SPDX-License-Identifier: MIT

cmake_minimum_required(VERSION 3.25)
# Installs the build into a scratch prefix and checks that a Linux desktop
# finds the program there, that no installed file names the source or build
# tree, and, once the prefix is moved elsewhere, that the pictures its
# READMEs show are there and that the examples, a consumer of every header
# and of the pkg-config file, and a plug-in build against it.
#   -DSOURCE_DIR=<tree> -DBUILD_DIR=<build> -DSCRATCH=<scratch folder>
include(${CMAKE_CURRENT_LIST_DIR}/PrefixChecks.cmake)

file(REMOVE_RECURSE ${SCRATCH})
set(prefix ${SCRATCH}/installed)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
    RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

check_program_files(${prefix})
file(STRINGS ${prefix}/share/applications/dbprogress-demo.desktop entry)
foreach(line "Exec=dbprogress-demo" "Icon=dbprogress-demo" "Type=Application")
    if(NOT line IN_LIST entry)
        message(FATAL_ERROR "the .desktop entry lacks ${line}")
    endif()
endforeach()

# Binaries included: their debug information must name sources relatively.
file(GLOB_RECURSE installed ${prefix}/*)
foreach(tree ${SOURCE_DIR} ${BUILD_DIR})
    string(REGEX REPLACE "([][+.*?()^$|\\\\])" "\\\\\\1" pattern ${tree})
    foreach(file IN LISTS installed)
        file(STRINGS ${file} naming REGEX "${pattern}")
        if(naming)
            message(FATAL_ERROR "${file} names ${tree}:\n${naming}")
        endif()
    endforeach()
endforeach()

set(moved ${SCRATCH}/moved)
file(RENAME ${prefix} ${moved})
check_readme_pictures(${moved}/share/doc/libdbprogress-dev)
build_against(${moved} ${SOURCE_DIR}/examples/bound-progress ${SCRATCH}/example-build
    ${without_sql_libraries})
build_against(${moved} ${SOURCE_DIR}/examples/orders-database ${SCRATCH}/orders-example-build)
build_against(${moved} ${SOURCE_DIR}/tests/install/consumer ${SCRATCH}/consumer-build)
run_offscreen("the program linked through pkg-config" ${SCRATCH}/consumer-build/pkgconfig_consumer)
load_plugin_against(${moved} ${SCRATCH}/plugin-build)
