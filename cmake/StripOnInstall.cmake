# SPDX-FileCopyrightText: 2026 The dbprogress developers
# SPDX-License-Identifier: MIT

# strip_on_install(<target> <destination> <component> [<strip option>...]):
# an install with --strip, as for the Debian packages, also drops the
# compiler's .comment and .note sections from the target's installed file, as
# Debian's own packages do; CMake's strip leaves them in.
function(strip_on_install target destination component)
    install(CODE "if(CMAKE_INSTALL_DO_STRIP)
            execute_process(COMMAND ${CMAKE_STRIP} ${ARGN}
                --remove-section=.comment --remove-section=.note
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}/$<TARGET_FILE_NAME:${target}>\"
                COMMAND_ERROR_IS_FATAL ANY)
        endif()" COMPONENT ${component})
endfunction()
