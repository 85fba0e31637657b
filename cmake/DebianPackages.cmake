# SPDX-FileCopyrightText: 2026 The dbprogress developers
# SPDX-License-Identifier: MIT

# make package: one Debian package per install component, the program
# (dbprogress-demo), the development files (libdbprogress-dev) and their API
# reference (libdbprogress-doc). The program's dependencies are read from its
# binary; the development package needs what its CMake package finds.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dbprogress)
set(CPACK_PACKAGE_CONTACT "dbprogress developers <dbprogress@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime development doc)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianMultiArch.cmake)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME dbprogress-demo)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION x11)
# Our own words are compiled in; Qt's, in its menus, buttons and key names,
# come from Qt's translations.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION "browse and edit a small in-memory table of dated records
A single-window desktop program over an in-memory table of records, each a
date and time and a number, with a date edit, a record navigator and an
unbound data-aware progress bar. The records live only while it runs.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libdbprogress-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS
    "qt6-base-dev (>= ${Qt6_VERSION_MAJOR}.${Qt6_VERSION_MINOR}), libsqlite3-dev, libpq-dev")
# A program on the SQL layer opens SQLite files by default, and PostgreSQL
# servers with the second driver.
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_RECOMMENDS "libqt6sql6-sqlite")
# The examples, like any program that adds translations of its own, build
# their .ts files with Qt's translation tools.
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SUGGESTS
    "cmake, pkg-config, libdbprogress-doc, libqt6sql6-psql, qt6-tools-dev, qt6-l10n-tools")
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION "data-aware progress bar for Qt 6 Widgets forms - development files
TZtDbProgress shows a numeric field of a table's current record as a
progress bar and follows it as the table moves and the field is edited.
This package holds its static libraries and headers, with those of the small
class library it is built on (components, stored form layouts, in-memory
tables, tables read from and saved to SQLite or PostgreSQL through Qt SQL,
data-aware edit and navigator), a CMake package (dbprogress), a pkg-config
file and an example program.")

set(CPACK_DEBIAN_DOC_PACKAGE_NAME libdbprogress-doc)
set(CPACK_DEBIAN_DOC_PACKAGE_SECTION doc)
set(CPACK_DEBIAN_DOC_PACKAGE_ARCHITECTURE all)
set(CPACK_COMPONENT_DOC_DESCRIPTION "data-aware progress bar for Qt 6 Widgets forms - API reference
TZtDbProgress shows a numeric field of a table's current record as a
progress bar and follows it as the table moves and the field is edited.
This package holds the HTML reference of the classes and functions that
libdbprogress-dev installs headers for.")

# Read by DebianMultiArch.cmake: the libraries of every architecture can be
# installed side by side, and any architecture's can use the reference.
set(CPACK_DBPROGRESS_MULTI_ARCH libdbprogress-dev=same libdbprogress-doc=foreign)

# Debian wants a copyright file and a compressed changelog in each package's
# documentation folder. The copyright file is Debian's machine-readable form
# of LICENSE: its copyright line and its text, where Debian names the MIT
# licence Expat.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE license_lines)
list(FILTER license_lines INCLUDE REGEX "^Copyright ")
string(REGEX REPLACE "^Copyright " "" copyright "${license_lines}")
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license_text)
string(REGEX REPLACE "^.*\nCopyright [^\n]*\n\n" "" license_text "${license_text}")
string(REGEX REPLACE "\n$" "" license_text "${license_text}")
string(REGEX REPLACE "\n\n" "\n.\n" license_text "${license_text}")
string(REPLACE "\n" "\n " license_text " ${license_text}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/copyright.in ${PROJECT_BINARY_DIR}/copyright @ONLY)

add_gzipped(debian_changelog ${CMAKE_CURRENT_LIST_DIR}/debian/changelog
    ${PROJECT_BINARY_DIR}/changelog.gz)
foreach(component runtime development doc)
    string(TOUPPER ${component} upper)
    install(FILES ${PROJECT_BINARY_DIR}/copyright ${PROJECT_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_DEBIAN_${upper}_PACKAGE_NAME}
        COMPONENT ${component})
endforeach()

# The development package's documentation: the README, with the pictures and
# the example it links to where its links find them.
set(dev_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME})
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${dev_doc_dir} COMPONENT development)
install(FILES ${PROJECT_SOURCE_DIR}/docs/window.png ${PROJECT_SOURCE_DIR}/docs/bound-progress.png
    DESTINATION ${dev_doc_dir}/docs COMPONENT development)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${dev_doc_dir}/examples
    COMPONENT development PATTERN build EXCLUDE)

# The reference, registered with doc-base so that documentation browsers list it.
install(DIRECTORY ${API_REFERENCE_HTML}
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_DEBIAN_DOC_PACKAGE_NAME} COMPONENT doc)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/libdbprogress-doc.doc-base
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc-base RENAME ${CPACK_DEBIAN_DOC_PACKAGE_NAME}
    COMPONENT doc)

include(CPack)
