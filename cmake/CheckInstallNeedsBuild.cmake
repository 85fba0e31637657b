# SPDX-FileCopyrightText: 2026 The dbprogress developers
# SPDX-License-Identifier: MIT

cmake_minimum_required(VERSION 3.25)
# Installs a build folder that is configured but not built, which must fail
# before copying anything and say what to build.
#   -DBUILD_DIR=<configured build folder> -DPREFIX=<scratch prefix>
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
    message(FATAL_ERROR "installing an unbuilt tree succeeded:\n${output}")
endif()
if(NOT output MATCHES "not built yet:.*Build them first with: cmake --build")
    message(FATAL_ERROR "installing an unbuilt tree did not say what to build:\n${output}")
endif()
if(EXISTS ${PREFIX})
    file(GLOB_RECURSE copied ${PREFIX}/*)
    message(FATAL_ERROR "installing an unbuilt tree copied:\n${copied}")
endif()
