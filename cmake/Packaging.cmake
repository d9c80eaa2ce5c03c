# Packages for players (cmake --build build --target package, or cpack in the build folder):
#   <name>-<version>-linux-<arch>.tar.gz  unpack anywhere and run <name>/<name>; it carries the
#                                         libraries a player's system may lack
#   <name>_<version>_<debarch>.deb        the game under /usr/lib/games/<name>, /usr/games/<name>,
#                                         menu entry, icon, AppStream metadata
# CPack lays both out with PackageLayout.cmake from the CPACK_VAELMOOR_* values below;
# scripts/package gives other values with cpack -D to ship another game.
include(PackageName)

set(CPACK_PACKAGE_NAME vaelmoor)
set(CPACK_PACKAGE_VENDOR "The Vaelmoor developers")
set(CPACK_PACKAGE_CONTACT "The Vaelmoor developers <dev@vaelmoor.invalid>")
set(CPACK_VAELMOOR_TITLE Vaelmoor)
set(CPACK_VAELMOOR_SUMMARY "Story game of one night on a misty moor")
set(CPACK_VAELMOOR_DESCRIPTION
    "A small story game: a prologue, a crossroads, standing stones, the village of Lande and its café, a dawn. Ten scenes and two pieces of music, played with the mouse.")
# The game and the tree it ships as its Assets.
set(CPACK_VAELMOOR_GAME "${PROJECT_BINARY_DIR}/vaelmoor")
set(CPACK_VAELMOOR_ASSETS "${PROJECT_SOURCE_DIR}/Assets")
# The checker, which copies the tree as the packages hold it (vaelmoor-check --ship).
set(CPACK_VAELMOOR_CHECK "${PROJECT_BINARY_DIR}/vaelmoor-check")
# The metadata tool, which escapes the values for each file that holds them.
set(CPACK_VAELMOOR_METADATA "${PROJECT_BINARY_DIR}/tools/vaelmoor-metadata")
# The icon: drawn by the asset generator, from this picture when one is named.
set(CPACK_VAELMOOR_MAKE_ASSETS "${PROJECT_BINARY_DIR}/tools/vaelmoor-make-assets")
set(CPACK_VAELMOOR_ICON_FROM "")
# The application id (reverse domain; empty: invalid.vaelmoor.<name>), the licence of the game's
# own files (an SPDX name; empty: none stated), its home page, and who holds its copyright (empty:
# "the authors of <title>").
set(CPACK_VAELMOOR_APPSTREAM_ID "")
set(CPACK_VAELMOOR_LICENCE "")
set(CPACK_VAELMOOR_HOMEPAGE "")
set(CPACK_VAELMOOR_COPYRIGHT "")
set(CPACK_VAELMOOR_TEMPLATES "${PROJECT_SOURCE_DIR}/packaging")
set(CPACK_VAELMOOR_STRIP "${CMAKE_STRIP}")
set(CPACK_VAELMOOR_ARCH "${CMAKE_SYSTEM_PROCESSOR}")

set(CPACK_GENERATOR TGZ DEB)
# Only the layout script fills the packages: `cmake --install` keeps its own layout.
set(CPACK_INSTALL_CMAKE_PROJECTS "")
set(CPACK_INSTALL_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/PackageLayout.cmake")
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/PackageNames.cmake")
set(CPACK_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}")

set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The layout finds the game's dependencies with dpkg-shlibdeps itself: CPack's own scan runs
# `file` on every file of the package, assets included (43 ms a file), to find the one program.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)

set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git" "/build[^/]*/")

include(CPack)

# The Windows zip's copyright.txt (scripts/lib/windows-zip.sh), from the game's metadata the
# Windows build is configured with (app/CMakeLists.txt), as the tarball's.
if(WIN32)
    include(GameCopyright)
    set(VAELMOOR_PACKAGE_LICENCE "" CACHE STRING
        "The licence of the game's own files, for the Windows zip (SPDX; empty: none stated)")
    vaelmoor_game_copyright("${PROJECT_SOURCE_DIR}/packaging/copyright.in"
                            "${PROJECT_BINARY_DIR}/copyright.txt" "${VAELMOOR_PACKAGE_TITLE}"
                            "${VAELMOOR_WINDOWS_VERSION}" "${VAELMOOR_WINDOWS_COPYRIGHT}"
                            "${VAELMOOR_PACKAGE_LICENCE}" Assets)
endif()
