# SPDX-FileCopyrightText: 2026 The dbprogress developers
# SPDX-License-Identifier: MIT

# Checks on an installed prefix, for the install and package tests.

# Fails unless the program and the files a desktop shows it by are in the
# prefix, and the software centre's entry is valid.
function(check_program_files prefix)
    set(metainfo share/metainfo/org.example.dbprogress.demo.metainfo.xml)
    foreach(path bin/dbprogress-demo share/applications/dbprogress-demo.desktop
            share/icons/hicolor/32x32/apps/dbprogress-demo.png
            share/icons/hicolor/scalable/apps/dbprogress-demo.svg
            share/man/man1/dbprogress-demo.1.gz ${metainfo})
        if(NOT EXISTS ${prefix}/${path})
            message(FATAL_ERROR "missing from ${prefix}: ${path}")
        endif()
    endforeach()
    execute_process(COMMAND appstreamcli validate --no-net ${prefix}/${metainfo}
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "appstreamcli finds the installed ${metainfo} invalid:\n${output}")
    endif()
endfunction()

# Fails unless every picture that a README under the folder shows is there.
function(check_readme_pictures folder)
    file(GLOB_RECURSE readmes ${folder}/README.md)
    if(NOT readmes)
        message(FATAL_ERROR "no README under ${folder}")
    endif()
    foreach(readme IN LISTS readmes)
        file(READ ${readme} text)
        string(REGEX MATCHALL "!\\[[^]]*\\]\\([^)]+\\)" pictures "${text}")
        get_filename_component(dir ${readme} DIRECTORY)
        foreach(picture IN LISTS pictures)
            string(REGEX REPLACE "^.*\\(([^)]+)\\)$" "\\1" path "${picture}")
            if(NOT EXISTS ${dir}/${path})
                message(FATAL_ERROR "${readme} shows ${path}, which is not installed")
            endif()
        endforeach()
    endforeach()
endfunction()

# build_against(<prefix> <project folder> <build folder> [<cmake option>...]):
# configures and builds a project in a clean build folder with the given
# prefix first on CMake's search path, as a user would, and fails unless the
# dbprogress package it found lies in that prefix.
function(build_against prefix project build)
    file(REMOVE_RECURSE ${build})
    execute_process(COMMAND ${CMAKE_COMMAND} -S ${project} -B ${build}
            -DCMAKE_PREFIX_PATH=${prefix} ${ARGN}
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "configuring ${project} against ${prefix} failed:\n${output}")
    endif()
    file(STRINGS ${build}/CMakeCache.txt found REGEX "^dbprogress_DIR:")
    string(REGEX REPLACE "^[^=]*=" "" found "${found}")
    file(REAL_PATH ${prefix} real_prefix)
    file(REAL_PATH ${found} found)
    string(FIND "${found}" "${real_prefix}/" at)
    if(NOT at EQUAL 0)
        message(FATAL_ERROR "${project} found dbprogress in ${found}, not in ${prefix}")
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${build} --parallel 2
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "building ${project} against ${prefix} failed:\n${output}")
    endif()
endfunction()

# bound-progress uses no database, so its build must find neither sqlite3 nor libpq.
set(without_sql_libraries
    -DCMAKE_DISABLE_FIND_PACKAGE_SQLite3=ON -DCMAKE_DISABLE_FIND_PACKAGE_PostgreSQL=ON)

# run_offscreen(<what> <command>...): runs a program built against a prefix on
# Qt's offscreen platform and fails unless it exits with 0.
function(run_offscreen what)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${ARGN}
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${what} ended with ${result}:\n${output}")
    endif()
endfunction()

# load_plugin_against(<prefix> <build folder>): builds the plug-in of
# tests/install/plugin against the prefix and loads it into its host.
function(load_plugin_against prefix build)
    build_against(${prefix} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../tests/install/plugin ${build})
    run_offscreen("the host of the plug-in built against ${prefix}"
        ${build}/plugin_host ${build}/libbar_plugin.so)
endfunction()
