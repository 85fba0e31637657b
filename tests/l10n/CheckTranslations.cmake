# SPDX-FileCopyrightText: 2026 The dbprogress developers
# SPDX-License-Identifier: MIT

# Brings a copy of each catalogue's translation files up to date with its
# sources, as a translator's lupdate would, so that a text marked since the
# files were last updated shows up as unfinished; then checks the copies.
# Each folder of CATALOGUES holds the sources and translations/<name>_<language>.ts.
# Usage: cmake -DLUPDATE=... -DCHECKER=... -DWORK=... -DCATALOGUES=a;b -P CheckTranslations.cmake
set(languages de fi fr ja)
file(REMOVE_RECURSE ${WORK})
set(copies "")
foreach(folder ${CATALOGUES})
    file(GLOB ts_files ${folder}/translations/*.ts)
    file(GLOB sources ${folder}/*.cpp ${folder}/*.h)
    cmake_path(GET folder FILENAME catalogue)
    set(found "")
    set(folder_copies "")
    foreach(ts ${ts_files})
        string(REGEX MATCH "_([a-z]+)\\.ts$" _ ${ts})
        list(APPEND found ${CMAKE_MATCH_1})
        file(COPY ${ts} DESTINATION ${WORK}/${catalogue})
        cmake_path(GET ts FILENAME name)
        list(APPEND folder_copies ${WORK}/${catalogue}/${name})
    endforeach()
    list(SORT found)
    if(NOT found STREQUAL languages)
        message(FATAL_ERROR "${folder} has translations for '${found}', not for each of '${languages}'")
    endif()
    execute_process(COMMAND ${LUPDATE} -silent -locations none -no-obsolete ${sources}
                            -ts ${folder_copies}
        RESULT_VARIABLE result ERROR_QUIET)
    if(result)
        message(FATAL_ERROR "lupdate failed on ${folder}")
    endif()
    list(APPEND copies ${folder_copies})
endforeach()
execute_process(COMMAND ${CHECKER} ${copies} RESULT_VARIABLE result)
if(result)
    message(FATAL_ERROR "translations are missing or wrong; run the update_translations "
        "target, translate what it marks unfinished, and keep every %1 and %n")
endif()
