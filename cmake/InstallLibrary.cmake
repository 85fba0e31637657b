# SPDX-FileCopyrightText: 2026 The dbprogress developers
# SPDX-License-Identifier: MIT

# Installs one of the tree's libraries for other programs to build against,
# in the development component: the static library as
# libdbprogress_<name>.a, its header set under include/dbprogress, and the
# target as dbprogress::<name> in the exported package.
function(install_library target name)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME dbprogress_${name} EXPORT_NAME ${name})
    install(TARGETS ${target} EXPORT dbprogressTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
        FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/dbprogress COMPONENT development)
    # CMake strips programs but not static libraries, whose debug information
    # is most of their size: an install with --strip, as for the Debian
    # packages, drops it as Debian's own packages do.
    install(CODE "if(CMAKE_INSTALL_DO_STRIP)
            execute_process(COMMAND ${CMAKE_STRIP} --strip-debug --remove-section=.comment
                --remove-section=.note --enable-deterministic-archives
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/$<TARGET_FILE_NAME:${target}>\"
                COMMAND_ERROR_IS_FATAL ANY)
        endif()" COMPONENT development)
endfunction()
