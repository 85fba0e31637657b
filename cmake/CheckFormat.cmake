# SPDX-FileCopyrightText: 2026 The dbprogress developers
# SPDX-License-Identifier: MIT

# Fails when any C++ source of the tree differs from what clang-format makes of it.
file(GLOB_RECURSE sources
    ${SOURCE_DIR}/app/*.cpp ${SOURCE_DIR}/app/*.h
    ${SOURCE_DIR}/controls/*.cpp ${SOURCE_DIR}/controls/*.h
    ${SOURCE_DIR}/platform/*.cpp ${SOURCE_DIR}/platform/*.h
    ${SOURCE_DIR}/tests/*.cpp ${SOURCE_DIR}/tests/*.h
    ${SOURCE_DIR}/examples/*.cpp ${SOURCE_DIR}/examples/*.h
    ${SOURCE_DIR}/bench/*.cpp ${SOURCE_DIR}/fuzz/*.cpp)
# An example built where it stands has Qt's generated sources in its build folder.
list(FILTER sources EXCLUDE REGEX "/examples/[^/]+/build")
execute_process(COMMAND ${CLANG_FORMAT} --dry-run -Werror ${sources} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Sources are not formatted: run 'make format'")
endif()
