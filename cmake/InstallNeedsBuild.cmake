# SPDX-FileCopyrightText: 2026 The dbprogress developers
# SPDX-License-Identifier: MIT

# cmake --install copies file after file and stops at the first one not built
# (make run builds the program alone), leaving half a prefix. So the first
# install rule checks that everything the components being installed copy has
# been built, and otherwise names what is missing and how to build it.
# Included from the top directory before any install rule; the list is
# written once all its targets exist.
set(install_needs_build ${PROJECT_BINARY_DIR}/InstallNeedsBuild.cmake)
install(SCRIPT ${install_needs_build} ALL_COMPONENTS)

function(write_install_needs_build)
    get_property(libraries GLOBAL PROPERTY dbprogress_installed_libraries)
    set(development "")
    foreach(library IN LISTS libraries)
        list(APPEND development $<TARGET_FILE:${library}>)
    endforeach()
    set(runtime "")
    if(TARGET dbprogress-demo)
        set(runtime $<TARGET_FILE:dbprogress-demo> ${dbprogress_demo_manual_page})
    endif()
    set(doc ${api_reference_html})
    file(GENERATE OUTPUT ${install_needs_build} CONTENT "\
set(built_runtime \"${runtime}\")
set(built_development \"${development}\")
set(built_doc \"${doc}\")
set(components runtime development doc)
if(CMAKE_INSTALL_COMPONENT)
    set(components \${CMAKE_INSTALL_COMPONENT})
endif()
set(missing \"\")
foreach(component IN LISTS components)
    foreach(file IN LISTS built_\${component})
        if(NOT EXISTS \${file})
            string(APPEND missing \"\\n  \${file}\")
        endif()
    endforeach()
endforeach()
if(missing)
    message(FATAL_ERROR \"Nothing installed: these are not built yet:\${missing}\\n\"
        \"Build them first with: cmake --build ${CMAKE_BINARY_DIR}\")
endif()
")
endfunction()
cmake_language(DEFER CALL write_install_needs_build)
