cmake_minimum_required(VERSION 3.25)
# Installs the build into a scratch prefix and checks that a Linux desktop
# finds the program there: the executable, its .desktop entry and its icon.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
    RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
foreach(path bin/dbprogress-demo share/applications/dbprogress-demo.desktop
        share/icons/hicolor/32x32/apps/dbprogress-demo.png)
    if(NOT EXISTS ${PREFIX}/${path})
        message(FATAL_ERROR "missing after install: ${path}")
    endif()
endforeach()
file(STRINGS ${PREFIX}/share/applications/dbprogress-demo.desktop entry)
foreach(line "Exec=dbprogress-demo" "Icon=dbprogress-demo" "Type=Application")
    if(NOT line IN_LIST entry)
        message(FATAL_ERROR "the .desktop entry lacks ${line}")
    endif()
endforeach()
