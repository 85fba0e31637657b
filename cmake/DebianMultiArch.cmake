# SPDX-FileCopyrightText: 2026 The dbprogress developers
# SPDX-License-Identifier: MIT

# Run by CPack after it has made the Debian packages. CPack writes no
# Multi-Arch field, so each package that CPACK_DBPROGRESS_MULTI_ARCH names
# (<package>=<value>) is unpacked, given the field and packed again.
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
    get_filename_component(file_name ${deb} NAME)
    string(REGEX REPLACE "_.*" "" package ${file_name})
    set(multi_arch "")
    foreach(entry IN LISTS CPACK_DBPROGRESS_MULTI_ARCH)
        if(entry MATCHES "^${package}=(.+)$")
            set(multi_arch ${CMAKE_MATCH_1})
        endif()
    endforeach()
    if(NOT multi_arch)
        continue()
    endif()
    set(tree ${deb}.tree)
    file(REMOVE_RECURSE ${tree})
    execute_process(COMMAND dpkg-deb --raw-extract ${deb} ${tree} COMMAND_ERROR_IS_FATAL ANY)
    file(READ ${tree}/DEBIAN/control control)
    string(STRIP "${control}" control)
    file(WRITE ${tree}/DEBIAN/control "${control}\nMulti-Arch: ${multi_arch}\n")
    execute_process(COMMAND dpkg-deb --root-owner-group --build ${tree} ${deb}
        OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE ${tree})
endforeach()
