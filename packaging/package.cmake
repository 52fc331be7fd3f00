# What `cmake --install` puts where, and the Debian package `cpack -G DEB` makes of it:
#   bin/                zavo1, zavo2, zavocheck
#   share/man/man1/     zavo1.1, zavo2.1, zavocheck.1
#   share/doc/zavo/     ZAVO1.TXT, ZAVO2.TXT, the bundled help files
# The viewers look for their help file in the current directory and the sibling viewer next to
# their own executable, so nothing of the build tree is needed once installed.
include(GNUInstallDirs)

install(TARGETS zavo1 zavo2 zavocheck RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/docs/man/zavo1.1 ${PROJECT_SOURCE_DIR}/docs/man/zavo2.1
              ${PROJECT_SOURCE_DIR}/docs/man/zavocheck.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/docs/ZAVO1.TXT ${PROJECT_SOURCE_DIR}/docs/ZAVO2.TXT
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/zavo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zavo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "zavo")
set(CPACK_PACKAGE_CONTACT "zavo maintainers <zavo@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "text-mode hypertext help viewers and a help-file checker")
# The lines of the package's long description (at most 79 columns each).
set(CPACK_PACKAGE_DESCRIPTION
    "Two terminal viewers of hypertext help files, zavo1 and zavo2. Each shows\n"
    "one help file of the current directory (ZAVO1.TXT or ZAVO2.TXT), divided\n"
    "into topics that link to each other, in a framed window with scrolling,\n"
    "link selection, search, history, copying and printing, by keyboard and\n"
    "mouse. zavocheck checks help files for their authors: broken links,\n"
    "unreachable topics, look-alike markers and more. The two bundled volumes,\n"
    "a user's guide and an author's reference, are in /usr/share/doc/zavo.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # zavo_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION doc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link (libc6, libstdc++6, libncursesw6, libtinfo6, ...) as
# dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
