# SPDX-FileCopyrightText: 2026 The dbprogress developers
# SPDX-License-Identifier: MIT

# The HTML API reference of the installed headers (make docs), in the doc
# component. Built with every build that has it, so that an undocumented class
# or member fails it. Files are named as users include them, "ui/Form.h" or
# "ZtProgr.h".
find_package(Doxygen REQUIRED)

get_property(libraries GLOBAL PROPERTY dbprogress_installed_libraries)
set(headers "")
set(include_dirs "")
foreach(library IN LISTS libraries)
    get_target_property(source_dir ${library} SOURCE_DIR)
    get_target_property(library_headers ${library} HEADER_SET)
    get_target_property(library_include_dirs ${library} HEADER_DIRS)
    foreach(header IN LISTS library_headers)
        cmake_path(ABSOLUTE_PATH header BASE_DIRECTORY ${source_dir})
        list(APPEND headers ${header})
    endforeach()
    foreach(dir IN LISTS library_include_dirs)
        cmake_path(NORMAL_PATH dir)
        list(APPEND include_dirs ${dir})
    endforeach()
endforeach()

set(DOXYGEN_PROJECT_NUMBER ${PROJECT_VERSION})
set(DOXYGEN_PROJECT_BRIEF "A data-aware progress bar for Qt 6 Widgets forms and its class library")
set(DOXYGEN_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/api-reference)
list(REMOVE_DUPLICATES include_dirs)
set(DOXYGEN_STRIP_FROM_PATH ${include_dirs})
set(DOXYGEN_STRIP_FROM_INC_PATH ${include_dirs})
set(DOXYGEN_JAVADOC_AUTOBRIEF YES)
set(DOXYGEN_WARN_AS_ERROR FAIL_ON_WARNINGS)
set(DOXYGEN_QUIET YES)
set(DOXYGEN_HAVE_DOT NO)
doxygen_add_docs(dbprogress_docs ${headers} ALL COMMENT "Building the API reference")
set(api_reference_html ${DOXYGEN_OUTPUT_DIRECTORY}/html)
install(DIRECTORY ${api_reference_html}
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/libdbprogress-doc COMPONENT doc)
