# SPDX-FileCopyrightText: 2026 The dbprogress developers
# SPDX-License-Identifier: MIT

# add_gzipped(<target> <file> <output>): compresses file into output at build
# time, as Debian wants changelogs and manual pages, with no name or time in
# the header so that the output is the same on every build.
function(add_gzipped target file output)
    get_filename_component(name ${file} NAME)
    add_custom_command(OUTPUT ${output}
        COMMAND gzip -9n --stdout ${file} > ${output}
        DEPENDS ${file}
        COMMENT "Compressing ${name}")
    add_custom_target(${target} ALL DEPENDS ${output})
endfunction()
