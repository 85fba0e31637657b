# SPDX-FileCopyrightText: 2026 The dbprogress developers
# SPDX-License-Identifier: MIT

# make package: one Debian package per install component, the program
# (dbprogress-demo) and the development files (libdbprogress-dev). The
# program's dependencies are read from its binary; the development package
# needs what its CMake package finds.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dbprogress)
set(CPACK_PACKAGE_CONTACT "dbprogress developers <dbprogress@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime development)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME dbprogress-demo)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION misc)
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION "browse and edit a small in-memory table of dated records
A single-window desktop program over an in-memory table of records, each a
date and time and a number, with a date edit, a record navigator and an
unbound data-aware progress bar. The records live only while it runs.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libdbprogress-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "qt6-base-dev (>= ${Qt6_VERSION_MAJOR}.${Qt6_VERSION_MINOR})")
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION "data-aware progress bar for Qt 6 Widgets forms - development files
TZtDbProgress shows a numeric field of a table's current record as a
progress bar and follows it as the table moves and the field is edited.
This package holds its static libraries and headers, with those of the small
class library it is built on (components, stored form layouts, in-memory
tables, data-aware edit and navigator), a CMake package (dbprogress) and a
pkg-config file.")

# Debian wants a copyright file and a compressed changelog in each package's
# documentation folder.
set(changelog ${PROJECT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog}
    COMMAND gzip -9n --stdout ${CMAKE_CURRENT_LIST_DIR}/debian/changelog > ${changelog}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/debian/changelog
    COMMENT "Compressing the Debian changelog")
add_custom_target(debian_changelog ALL DEPENDS ${changelog})
foreach(component runtime development)
    string(TOUPPER ${component} upper)
    install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright ${changelog}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_DEBIAN_${upper}_PACKAGE_NAME}
        COMPONENT ${component})
endforeach()

include(CPack)
