# The game's copyright file for a script (the web zip's, scripts/lib/web-zip.sh):
#   cmake -DTEMPLATE=... -DOUT=... -DTITLE=... -DVERSION=... -DCOPYRIGHT=... -DLICENCE=...
#         -DASSETS=... -P WriteGameCopyright.cmake
# as vaelmoor_game_copyright (GameCopyright.cmake) writes it for the other packages.
include("${CMAKE_CURRENT_LIST_DIR}/GameCopyright.cmake")
vaelmoor_game_copyright("${TEMPLATE}" "${OUT}" "${TITLE}" "${VERSION}" "${COPYRIGHT}" "${LICENCE}"
                        "${ASSETS}")
