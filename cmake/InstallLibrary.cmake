# SPDX-FileCopyrightText: 2026 The dbprogress developers
# SPDX-License-Identifier: MIT

# Installs one of the tree's libraries for other programs to build against,
# in the development component: the static library as
# libdbprogress_<name>.a, its header set under include/dbprogress, and the
# target as dbprogress::<name> in the exported package. The same name is an
# alias in this tree, so that a program that adds it with add_subdirectory
# links what a program of the installed package links. The API reference
# covers the header sets of the libraries installed so.
function(install_library target name)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME dbprogress_${name} EXPORT_NAME ${name})
    add_library(dbprogress::${name} ALIAS ${target})
    set_property(GLOBAL APPEND PROPERTY dbprogress_installed_libraries ${target})
    install(TARGETS ${target} EXPORT dbprogressTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
        FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/dbprogress COMPONENT development)
endfunction()
