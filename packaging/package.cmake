# SPDX-License-Identifier: MIT
# What `cmake --install` puts where, and the Debian package `cpack -G DEB` makes of it:
#   bin/                              zavo1, zavo2, zavocheck, zavoexport, zavopack
#   share/man/man1/                   zavo1.1.gz, zavo2.1.gz, zavocheck.1.gz, zavoexport.1.gz,
#                                     zavopack.1.gz
#   share/zavo/                       ZAVO1.TXT, ZAVO2.TXT, the bundled help files (packed by
#                                     this build's zavopack, docs/CMakeLists.txt)
#   share/doc/zavo/                   copyright, changelog.gz (documentation only: minimal
#                                     systems leave this directory out, the viewers need nothing
#                                     from it)
#   share/lintian/overrides/zavo      the package checker's accepted findings, each with its reason
#   share/bash-completion/completions/
#                                     zavo1, zavo2, zavocheck, zavoexport, zavopack: one script
#                                     (packaging/bash-completion) under each program's name, as
#                                     bash-completion loads it when that program is completed
# The viewers look for their help file in the current directory, then in ZAVOPATH, then in
# share/zavo of the prefix their executable is in, and for the sibling viewer next to their own
# executable, so nothing of the build tree is needed once installed.
include(GNUInstallDirs)

set(ZAVO_MAINTAINER "zavo maintainers <maintainers@zavo.org>"
    CACHE STRING "The Maintainer of the Debian package: a role name and its address")

# The man pages carry the project's version in their footer; they and the changelog are
# installed compressed as Debian wants them, with gzip -n so that no name or time stamp makes
# two builds differ.
set(zavo_generated ${PROJECT_BINARY_DIR}/packaging)
set(zavo_compressed)
foreach(page zavo1.1 zavo2.1 zavocheck.1 zavoexport.1 zavopack.1)
  configure_file(${PROJECT_SOURCE_DIR}/docs/man/${page}.in ${zavo_generated}/man/${page} @ONLY)
  list(APPEND zavo_compressed ${zavo_generated}/man/${page}.gz)
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog ${zavo_generated}/doc/changelog COPYONLY)
list(APPEND zavo_compressed ${zavo_generated}/doc/changelog.gz)
foreach(gz ${zavo_compressed})
  string(REGEX REPLACE "\\.gz$" "" plain ${gz})
  add_custom_command(OUTPUT ${gz} COMMAND gzip -9nkf ${plain} DEPENDS ${plain} VERBATIM)
endforeach()
add_custom_target(zavo_compressed_docs ALL DEPENDS ${zavo_compressed})

install(TARGETS zavo1 zavo2 zavocheck zavoexport zavopack RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Installing stripped (cpack does): also drop the compiler's identification notes, which the
# start-up objects of the C library bring in whatever our own objects are compiled with.
install(CODE "set(zavo_objcopy \"${CMAKE_OBJCOPY}\")\nset(zavo_bindir \"${CMAKE_INSTALL_BINDIR}\")")
install(CODE [[
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program zavo1 zavo2 zavocheck zavoexport zavopack)
      execute_process(COMMAND "${zavo_objcopy}" --remove-section=.comment --remove-section=.note
                              "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${zavo_bindir}/${program}"
                      COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()
]])
install(FILES ${zavo_generated}/man/zavo1.1.gz ${zavo_generated}/man/zavo2.1.gz
              ${zavo_generated}/man/zavocheck.1.gz ${zavo_generated}/man/zavoexport.1.gz
              ${zavo_generated}/man/zavopack.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${ZAVO_PACKED_HELP}
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/zavo)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${zavo_generated}/doc/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/zavo)
foreach(program zavo1 zavo2 zavocheck zavoexport zavopack)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/bash-completion
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions RENAME ${program})
endforeach()
install(FILES ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME zavo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zavo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The zavo developers")
set(CPACK_PACKAGE_CONTACT "${ZAVO_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "text-mode hypertext help viewers and a help-file checker")
# The lines of the package's long description (at most 79 columns each).
set(CPACK_PACKAGE_DESCRIPTION
    "Two terminal viewers of hypertext help files, zavo1 and zavo2. Each shows\n"
    "a help file named on the command line, one read from standard input, or\n"
    "else its own file (ZAVO1.TXT or ZAVO2.TXT) of the current directory or of\n"
    "the installed guides. The file is divided into topics that link to each\n"
    "other, shown in a framed window with scrolling, link selection, search,\n"
    "history, copying and printing, by keyboard and mouse; it can also be\n"
    "printed as text or searched from the command line.\n"
    ".\n"
    "zavocheck checks help files for their authors: broken links, unreachable\n"
    "topics, look-alike markers and more. zavoexport publishes a help file as a\n"
    "static web site (a page a topic, an index and a search box) or as text.\n"
    "zavopack converts a help file between UTF-8 and code page 437.\n"
    ".\n"
    "The two bundled volumes, a user's guide and an author's reference, are\n"
    "installed in /usr/share/zavo.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # zavo_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZAVO_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link (libc6, libstdc++6, libncursesw6, libtinfo6, ...) as
# dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# ICU and PCRE2 are opened when first needed rather than linked (charset/ and helpfile/CMakeLists.txt).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${ZAVO_ICU_PACKAGE}, ${ZAVO_PCRE2_PACKAGE}")
# cpack stamps every file and archive member with SOURCE_DATE_EPOCH; this sets it, when the
# caller has not, to the time of the last commit (or of the changelog's latest entry outside
# git), so that two packages of one commit are the same bytes.
configure_file(${CMAKE_CURRENT_LIST_DIR}/source_date_epoch.cmake.in ${zavo_generated}/source_date_epoch.cmake
               @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${zavo_generated}/source_date_epoch.cmake)

include(CPack)
