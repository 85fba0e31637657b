# SPDX-FileCopyrightText: 2026 The dbprogress developers
# SPDX-License-Identifier: MIT

# Writes TARGET: the stored layout SOURCE with the bytes of its table packet
# cut after their first line, so that the packet's header promises more bytes
# than it holds.
file(READ ${SOURCE} layout)
string(REGEX REPLACE "(Data = {[ \r\n]*[0-9A-Fa-f]+)[^}]*}" "\\1}" cut "${layout}")
if(cut STREQUAL layout)
    message(FATAL_ERROR "${SOURCE} has no 'Data = {...}' bytes to cut")
endif()
file(WRITE ${TARGET} "${cut}")
