# Installs the build into a fresh prefix and checks the layout an installed
# viewer relies on: the executable, its translations where it looks for them
# (share/rimscan-viewer/language beside bin/), its icon and a valid desktop entry.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${installed}")
endif()
foreach(file
        bin/rimscan-viewer
        share/rimscan-viewer/language/English/rimscan_en.qm
        share/icons/hicolor/64x64/apps/rimscan-viewer.png
        share/applications/rimscan-viewer.desktop)
    if(NOT EXISTS "${PREFIX}/${file}")
        message(FATAL_ERROR "missing after install: ${file}")
    endif()
endforeach()
find_program(validate desktop-file-validate)
if(validate)
    execute_process(COMMAND "${validate}" "${PREFIX}/share/applications/rimscan-viewer.desktop"
                    RESULT_VARIABLE valid)
    if(NOT valid EQUAL 0)
        message(FATAL_ERROR "the desktop entry is not valid")
    endif()
endif()
message(STATUS "installed layout complete")
