# Installs the build into a fresh prefix and checks the layout an installed
# viewer relies on: the executable, its translations where it looks for them
# (share/rimscan-viewer/language beside bin/), its icons, manual page, valid
# desktop entry and AppStream metadata, and that the installed executable
# answers --help and --version without a display and refuses an unknown option
# before it opens its window.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${installed}")
endif()
set(icons)
foreach(size 16 32 48 64 128 256)
    list(APPEND icons share/icons/hicolor/${size}x${size}/apps/rimscan-viewer.png)
endforeach()
foreach(file
        bin/rimscan-viewer
        share/rimscan-viewer/language/English/rimscan_en.qm
        ${icons}
        share/icons/hicolor/scalable/apps/rimscan-viewer.svg
        share/applications/rimscan-viewer.desktop
        share/metainfo/example.rimscan.viewer.metainfo.xml
        share/man/man1/rimscan-viewer.1.gz
        share/doc/rimscan-viewer/copyright
        share/doc/rimscan-viewer/changelog.Debian.gz)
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

# scripts/install-deps.sh installs appstream.
find_program(appstreamcli appstreamcli)
if(NOT appstreamcli)
    message(FATAL_ERROR "appstreamcli is not installed (scripts/install-deps.sh installs it)")
endif()
execute_process(COMMAND "${appstreamcli}" validate-tree --no-net "${PREFIX}"
                RESULT_VARIABLE valid OUTPUT_VARIABLE report ERROR_VARIABLE report)
if(NOT valid EQUAL 0)
    message(FATAL_ERROR "the AppStream metadata is not valid:\n${report}")
endif()

# The desktop entry is named as the window's title, in both languages.
file(STRINGS "${PREFIX}/share/applications/rimscan-viewer.desktop" names ENCODING UTF-8 REGEX "^Name(\\[zh_CN\\])?=")
if(NOT names STREQUAL "Name=Data Record Viewer;Name[zh_CN]=数据记录查看")
    message(FATAL_ERROR "the desktop entry's names are not the window's title: ${names}")
endif()

# rimscan-viewer ARGUMENT... with no display at all, or offscreen
function(run_viewer platform)
    if(platform)
        set(display QT_QPA_PLATFORM=${platform})
    else()
        set(display --unset=QT_QPA_PLATFORM)
    endif()
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                            ${display} "${PREFIX}/bin/rimscan-viewer" ${ARGN}
                    TIMEOUT 60
                    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
    set(code "${code}" PARENT_SCOPE)
    set(out "${out}" PARENT_SCOPE)
    set(err "${err}" PARENT_SCOPE)
endfunction()

run_viewer("" --version)
if(NOT code EQUAL 0 OR NOT out STREQUAL "rimscan-viewer ${VERSION}\n")
    message(FATAL_ERROR "--version without a display gave ${code}: '${out}' '${err}'")
endif()
run_viewer("" --help)
string(FIND "${out}" "-v, --version" listed)
if(NOT code EQUAL 0 OR listed EQUAL -1)
    message(FATAL_ERROR "--help without a display gave ${code}: '${out}' '${err}'")
endif()
run_viewer(offscreen --no-such-option)
string(FIND "${err}" "Unknown option 'no-such-option'." said)
if(NOT code EQUAL 1 OR said EQUAL -1 OR NOT out STREQUAL "")
    message(FATAL_ERROR "an unknown option gave ${code}: '${out}' '${err}'")
endif()
message(STATUS "installed layout complete")
