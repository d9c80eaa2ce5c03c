# The copyright file of a package's game, from packaging/copyright.in: who holds the copyright of
# the game's files and their licence, where the licences shipped with them are, and the program's
# licence. For the Linux packages (PackageLayout.cmake) and the Windows zip (Packaging.cmake).
# vaelmoor_game_copyright(TEMPLATE OUT TITLE VERSION HOLDER LICENCE ASSETS): HOLDER empty is
# "the authors of TITLE", LICENCE empty states none; ASSETS is where the game's Assets folder is,
# as the file names it. SOURCE_DATE_EPOCH, when set, fixes the year (reproducible builds).
function(vaelmoor_game_copyright template out TITLE VERSION COPYRIGHT licence ASSETS)
    if(NOT COPYRIGHT)
        set(COPYRIGHT "the authors of ${TITLE}")
    endif()
    set(LICENCE_LINE "")
    if(licence)
        set(LICENCE_LINE "\nThe game's own files are under the licence ${licence}.\n")
    endif()
    string(TIMESTAMP YEAR "%Y" UTC)
    file(READ "${template}" text)
    string(CONFIGURE "${text}" text @ONLY)
    file(WRITE "${out}" "${text}")
endfunction()
