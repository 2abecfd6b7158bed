# `cpack -G DEB` in the build folder makes a Debian package of what
# `cmake --install` lays out, installed under /usr. The libraries the viewer
# links come from dpkg-shlibdeps; the plug-in, translations and fonts it loads
# at run time are named here.
set(RIMSCAN_PACKAGE_MAINTAINER "Wheel-hub line software <rimscan-viewer@users.noreply.example>"
    CACHE STRING "Maintainer field of the Debian package")
# A build folder configured earlier keeps its cached value: an address on
# localhost reaches nobody, so it gives way to the default.
if(RIMSCAN_PACKAGE_MAINTAINER MATCHES "@localhost(\\.localdomain)?>?$")
    set(RIMSCAN_PACKAGE_MAINTAINER "Wheel-hub line software <rimscan-viewer@users.noreply.example>"
        CACHE STRING "Maintainer field of the Debian package" FORCE)
endif()

set(CPACK_PACKAGE_NAME rimscan-viewer)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The Debian revision: resources/debian/changelog has an entry for it.
set(RIMSCAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${RIMSCAN_PACKAGE_RELEASE})
set(CPACK_PACKAGE_CONTACT "${RIMSCAN_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Record viewer for a wheel-hub inspection line")
# Debian wraps nothing itself: lines of the long description stay short.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Reads the production records and logs that the inspection station writes"
    "into its SQLite database, safely next to the running station: production"
    "records of a period with a thumbnail per record, production statistics per"
    "model, and alarm, running-state and usage logs, each exported to CSV or an"
    "Excel workbook, also from the command line, with shift reports on a timer."
    "Chinese and English interface.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The SQLite driver is a Qt plug-in, Qt's own Chinese texts come from
# qttranslations5-l10n, and the Chinese interface needs a CJK font; the
# shipper reaches the plant through the PostgreSQL driver.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt5sql5-sqlite, libqt5sql5-psql, libpq5, qttranslations5-l10n, fonts-noto-cjk")

include(CPack)
