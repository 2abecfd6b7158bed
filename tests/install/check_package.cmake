cmake_minimum_required(VERSION 3.16)
# Builds the Debian package of the build into a folder of its own and checks
# what it installs and what it needs: the executable, its English translation,
# desktop entry and icon under /usr, the Qt libraries, SQLite driver,
# translations and fonts.
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${CPACK}" -G DEB -B "${OUT}"
                WORKING_DIRECTORY "${BUILD}"
                RESULT_VARIABLE packed OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT packed EQUAL 0)
    message(FATAL_ERROR "cpack -G DEB failed: ${output}")
endif()
file(GLOB packages "${OUT}/*.deb")
list(LENGTH packages count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one package in ${OUT}, found: ${packages}")
endif()

# dpkg-deb OPTION PACKAGE [FIELD...]
function(deb_query out option)
    execute_process(COMMAND dpkg-deb ${option} "${packages}" ${ARGN}
                    RESULT_VARIABLE failed OUTPUT_VARIABLE text ERROR_VARIABLE text)
    if(failed)
        message(FATAL_ERROR "dpkg-deb ${option} ${ARGN} failed: ${text}")
    endif()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

deb_query(contents -c)
foreach(file
        ./usr/bin/rimscan-viewer
        ./usr/share/rimscan-viewer/language/English/rimscan_en.qm
        ./usr/share/applications/rimscan-viewer.desktop
        ./usr/share/icons/hicolor/64x64/apps/rimscan-viewer.png)
    string(FIND "${contents}" " ${file}\n" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "the package lacks ${file}:\n${contents}")
    endif()
endforeach()

deb_query(name -f Package)
string(STRIP "${name}" name)
if(NOT name STREQUAL "rimscan-viewer")
    message(FATAL_ERROR "package name is '${name}'")
endif()

deb_query(depends -f Depends)
# Each dependency is a whole name in the comma-separated list.
string(REGEX REPLACE " *\\([^)]*\\)" "" names "${depends}")
string(REGEX REPLACE "[ \n]" "" names "${names}")
string(REPLACE "|" "," names "${names}")
string(REPLACE "," ";" names "${names}")
foreach(needed libqt5widgets5 libqt5sql5 libqt5sql5-sqlite qttranslations5-l10n fonts-noto-cjk)
    if(NOT needed IN_LIST names)
        message(FATAL_ERROR "the package does not depend on ${needed}: ${depends}")
    endif()
endforeach()
message(STATUS "package ${packages} complete")
