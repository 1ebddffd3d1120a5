# The Debian package: corvane_<version>_<arch>.deb with everything `cmake --install` installs,
# under /usr. The program finds its help library and its clipboard keeper relative to its own
# folder, so the package works whatever prefix the build was configured with.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Corvane developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "clipboard viewer and editor with ten clipboard slots")
set(CPACK_PACKAGE_HOMEPAGE_URL ${CORVANE_HOMEPAGE})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
# Shipped binaries carry no symbols, as Debian ships them.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Corvane developers <developers@corvane.example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The dependencies are those of the shared libraries the binaries link, as dpkg-shlibdeps finds.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The faces the fonts service prefers; without them fontconfig's own sans-serif stands in.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core, fonts-liberation2")
# The summary is the description's first line; CPack indents the rest as Debian's control file wants.
set(CPACK_PACKAGE_DESCRIPTION "Corvane shows the text on the desktop's clipboard in an editable view that
follows every clipboard change and merges it in: it replaces the view's text,
or goes before it, at the cursor or after it. The edited text goes back on the
clipboard on command or at once after every change.

Ten clipboard slots (Ctrl+1 to Ctrl+0) multiply the one clipboard; Cut, Copy
and Paste inside the view use a private clipboard. A status line, Find,
Replace, Go to line and a help library complete it.")

# Debian keeps a package's changes in share/doc/<package>/changelog.gz, in its own format, with
# the release's time as RFC 2822 gives it.
execute_process(COMMAND date -u -R -d ${CORVANE_RELEASE_DATE}
                OUTPUT_VARIABLE CORVANE_RELEASE_TIME OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
configure_file(${PROJECT_SOURCE_DIR}/data/changelog.in ${PROJECT_BINARY_DIR}/changelog @ONLY)
corvane_gzip(corvane_changelog ${PROJECT_BINARY_DIR}/changelog)
install(FILES ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/corvane)

# What the package holds, built: tools/package.sh builds this, not the tests and benchmarks.
if(TARGET corvane)
    add_custom_target(corvane_installed)
    add_dependencies(corvane_installed corvane corvane-clipboard-keeper corvane_icons
                     corvane_man_page corvane_changelog)
    if(TARGET corvane-wayland-clipboard-keeper)
        add_dependencies(corvane_installed corvane-wayland-clipboard-keeper)
    endif()
endif()

include(CPack)
