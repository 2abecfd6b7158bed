cmake_minimum_required(VERSION 3.16)
# Builds the Debian package of the build into a folder of its own and checks
# what it installs and what it needs: the executable, its English translation,
# desktop entry, icons, manual page, AppStream metadata, copyright and
# changelog and the report timers under /usr, the Qt and libxlsxwriter libraries, SQLite driver, translations and
# fonts; and that lintian finds no error and no warning in it.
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
set(icons)
foreach(size 16 32 48 64 128 256)
    list(APPEND icons ./usr/share/icons/hicolor/${size}x${size}/apps/rimscan-viewer.png)
endforeach()
foreach(file
        ./usr/bin/rimscan-viewer
        ./usr/share/rimscan-viewer/language/English/rimscan_en.qm
        ./usr/share/applications/rimscan-viewer.desktop
        ${icons}
        ./usr/share/icons/hicolor/scalable/apps/rimscan-viewer.svg
        ./usr/share/metainfo/example.rimscan.viewer.metainfo.xml
        ./usr/share/man/man1/rimscan-viewer.1.gz
        ./usr/share/doc/rimscan-viewer/copyright
        ./usr/share/doc/rimscan-viewer/changelog.Debian.gz
        ./usr/lib/systemd/user/rimscan-due-reports.service
        ./usr/lib/systemd/user/rimscan-due-reports.timer
        ./usr/lib/systemd/system/rimscan-due-reports@.service
        ./usr/lib/systemd/system/rimscan-due-reports@.timer)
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
foreach(needed libqt5widgets5 libqt5sql5 libqt5sql5-sqlite libxlsxwriter4 qttranslations5-l10n fonts-noto-cjk)
    if(NOT needed IN_LIST names)
        message(FATAL_ERROR "the package does not depend on ${needed}: ${depends}")
    endif()
endforeach()

deb_query(maintainer -f Maintainer)
if(maintainer MATCHES "@localhost")
    message(FATAL_ERROR "the maintainer is on localhost: ${maintainer}")
endif()

# scripts/install-deps.sh installs lintian.
find_program(lintian lintian)
if(NOT lintian)
    message(FATAL_ERROR "lintian is not installed (scripts/install-deps.sh installs it)")
endif()
execute_process(COMMAND "${lintian}" --fail-on error,warning "${packages}"
                RESULT_VARIABLE flagged OUTPUT_VARIABLE report ERROR_VARIABLE report)
if(NOT flagged EQUAL 0)
    message(FATAL_ERROR "lintian flags the package:\n${report}")
endif()
message(STATUS "package ${packages} complete")
