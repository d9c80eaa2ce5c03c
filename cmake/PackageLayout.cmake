# Run by CPack for each package it makes (CPACK_GENERATOR): lays the game out in the staging
# folder, CPACK_TEMPORARY_DIRECTORY, as the package holds it. Stops with an error when a file is
# missing or a tool fails, so that no half-made package is written.
include("${CMAKE_CURRENT_LIST_DIR}/PackageName.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/GameCopyright.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/MetadataEscape.cmake")

set(name "${CPACK_PACKAGE_NAME}")
vaelmoor_check_package_name("${name}")
set(root "${CPACK_TEMPORARY_DIRECTORY}")
set(version "${CPACK_PACKAGE_VERSION}")

# Libraries a player's system provides, by soname; the tarball carries every other library the
# game loads. They are the C library, the C++ runtime, OpenGL and X11, ALSA and zlib: every
# desktop has them, and the graphics and sound drivers that the game loads at run time are built
# against the system's own copies, so a copy of ours would stand in their way.
set(system_libraries
    "^(linux-vdso|ld-linux-x86-64|libc|libm|libmvec|libpthread|libdl|librt|libresolv)\\.so"
    "^(libstdc\\+\\+|libgcc_s)\\.so"
    "^(libGL|libGLX|libGLdispatch|libOpenGL|libEGL)\\.so"
    "^(libX11|libX11-xcb|libxcb|libxcb-[a-z0-9-]+|libXau|libXdmcp|libXext|libXrandr)\\.so"
    "^(libXrender|libXcursor|libXi|libXfixes|libXinerama)\\.so"
    "^(libasound|libz)\\.so")

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status ERROR_VARIABLE error)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "packaging: ${ARGN} failed (${status}): ${error}")
    endif()
endfunction()

if(CPACK_VAELMOOR_STRIP)
    set(strip_program "${CPACK_VAELMOOR_STRIP}")
endif()
foreach(tool strip patchelf ldd dpkg dpkg-shlibdeps gzip desktop-file-validate appstreamcli groff)
    find_program(${tool}_program ${tool})
    if(NOT ${tool}_program)
        message(FATAL_ERROR "packaging: needs ${tool} (scripts/package installs what is missing)")
    endif()
endforeach()
foreach(input GAME ASSETS CHECK METADATA MAKE_ASSETS TEMPLATES)
    if(NOT EXISTS "${CPACK_VAELMOOR_${input}}")
        message(FATAL_ERROR "packaging: ${CPACK_VAELMOOR_${input}} does not exist")
    endif()
endforeach()
if(NOT IS_DIRECTORY "${CPACK_VAELMOOR_ASSETS}")
    message(FATAL_ERROR "packaging: ${CPACK_VAELMOOR_ASSETS} is not a folder")
endif()

# The game as <dir>/<name>, stripped, beside the asset tree as <dir>/Assets, as the checker copies
# it: exactly what the game reads, each link replaced by what it leads to (the package must not
# point back into the author's folders), links to folders left out, and a refusal, naming the
# link, when one leads out of the tree where the game never reads it or to a file not everyone
# may read.
function(lay_out_game dir)
    file(MAKE_DIRECTORY "${dir}")
    file(COPY_FILE "${CPACK_VAELMOOR_GAME}" "${dir}/${name}")
    run("${strip_program}" --strip-unneeded --remove-section=.comment "${dir}/${name}")
    run("${CPACK_VAELMOOR_CHECK}" --ship "${dir}/Assets" "${CPACK_VAELMOOR_ASSETS}")
endfunction()

# The Debian packages the game needs, as dpkg-shlibdeps finds them for it alone, into
# CPACK_DEBIAN_PACKAGE_DEPENDS: CPack reads it after this script.
function(find_dependencies game)
    set(work "${CPACK_TOPLEVEL_DIRECTORY}/shlibdeps")
    file(REMOVE_RECURSE "${work}")
    file(WRITE "${work}/debian/control" "")
    execute_process(COMMAND "${dpkg-shlibdeps_program}" --ignore-missing-info -O "${game}"
                    WORKING_DIRECTORY "${work}" OUTPUT_VARIABLE found RESULT_VARIABLE status
                    ERROR_VARIABLE error OUTPUT_STRIP_TRAILING_WHITESPACE)
    file(REMOVE_RECURSE "${work}")
    if(NOT status EQUAL 0 OR NOT found MATCHES "shlibs:Depends=(.+)")
        message(FATAL_ERROR "packaging: dpkg-shlibdeps ${game} failed (${status}): ${error}")
    endif()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

# Every library ldd finds for the game outside the system set, into <dir>/lib, each with
# $ORIGIN as its run path so that the libraries find each other there (a run path is not
# inherited). Their Debian copyright files go beside them.
function(bundle_libraries game dir)
    execute_process(COMMAND "${ldd_program}" "${CPACK_VAELMOOR_GAME}"
                    OUTPUT_VARIABLE listing RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "packaging: ldd ${CPACK_VAELMOOR_GAME} failed")
    endif()
    string(REPLACE "\n" ";" lines "${listing}")
    file(MAKE_DIRECTORY "${dir}/lib/copyright")
    foreach(line IN LISTS lines)
        if(line MATCHES "not found")
            message(FATAL_ERROR "packaging: the game needs a library that is not installed: ${line}")
        endif()
        if(NOT line MATCHES "^[ \t]*([^ \t]+) => (/[^ ]+) \\(")
            continue()
        endif()
        set(soname "${CMAKE_MATCH_1}")
        set(path "${CMAKE_MATCH_2}")
        set(from_system FALSE)
        foreach(pattern IN LISTS system_libraries)
            if(soname MATCHES "${pattern}")
                set(from_system TRUE)
            endif()
        endforeach()
        if(from_system)
            continue()
        endif()
        file(REAL_PATH "${path}" real)
        file(COPY_FILE "${real}" "${dir}/lib/${soname}")
        run("${patchelf_program}" --set-rpath "\$ORIGIN" "${dir}/lib/${soname}")
        # dpkg knows the file by the path its package installed, with or without /usr.
        string(REGEX REPLACE "^/usr/" "/" short "${real}")
        foreach(candidate "${real}" "${short}" "/usr${short}" "${path}")
            execute_process(COMMAND "${dpkg_program}" -S "${candidate}"
                            OUTPUT_VARIABLE owner RESULT_VARIABLE status ERROR_QUIET)
            if(status EQUAL 0 AND owner MATCHES "^([^:,]+)[^:]*:")
                set(package "${CMAKE_MATCH_1}")
                if(EXISTS "/usr/share/doc/${package}/copyright")
                    file(COPY_FILE "/usr/share/doc/${package}/copyright"
                         "${dir}/lib/copyright/${package}")
                endif()
                break()
            endif()
        endforeach()
    endforeach()
    run("${patchelf_program}" --set-rpath "\$ORIGIN/lib" "${game}")
endfunction()

# VALUE as text of FORMAT, into OUT: xml (element text and attribute values), desktop (a desktop
# entry's string), roff (a manual page's text line), as vaelmoor-metadata --escape writes them;
# plain as it is.
function(escape_for format value out)
    if(NOT format STREQUAL "plain")
        vaelmoor_escape_metadata("${CPACK_VAELMOOR_METADATA}" ${format} "${value}" value)
    endif()
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

# Fills TEMPLATE into OUT, the metadata's values escaped as FORMAT (escape_for).
function(fill template out format)
    foreach(value TITLE SUMMARY DESCRIPTION DEVELOPER VERSION APPSTREAM_ID)
        escape_for(${format} "${${value}}" ${value})
    endforeach()
    file(READ "${CPACK_VAELMOOR_TEMPLATES}/${template}" text)
    string(CONFIGURE "${text}" text @ONLY)
    get_filename_component(out_dir "${out}" DIRECTORY)
    file(MAKE_DIRECTORY "${out_dir}")
    file(WRITE "${out}" "${text}")
endfunction()

# The game's copyright file at OUT, naming its Assets folder as ASSETS.
function(write_copyright out assets)
    vaelmoor_game_copyright("${CPACK_VAELMOOR_TEMPLATES}/copyright.in" "${out}"
                            "${CPACK_VAELMOOR_TITLE}" "${version}" "${CPACK_VAELMOOR_COPYRIGHT}"
                            "${CPACK_VAELMOOR_LICENCE}" "${assets}")
endfunction()

# gzip -9n: no name or time stamp inside, as Debian wants its documentation compressed.
function(compress file)
    run("${gzip_program}" -9nf "${file}")
endfunction()

# Directories 0755, files 0644, the programs 0755, whatever the umask and the author's tree say.
function(normalise_permissions)
    file(CHMOD_RECURSE "${root}" FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
         DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                               WORLD_READ WORLD_EXECUTE)
    file(CHMOD ${ARGN} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                   WORLD_READ WORLD_EXECUTE)
endfunction()

if(CPACK_GENERATOR STREQUAL "TGZ")
    lay_out_game("${root}/${name}")
    bundle_libraries("${root}/${name}/${name}" "${root}/${name}")
    # The game finds its Assets beside the path it is started by: a link to the game, or its bare
    # name on PATH, would look elsewhere. The launcher starts it by its full path from wherever it
    # is linked.
    set(NAME "${name}")
    fill(tarball-launcher.in "${root}/${name}/${name}.sh" plain)
    # Beside the game, as the Windows zip has it: the Assets folder is its neighbour.
    write_copyright("${root}/${name}/copyright.txt" Assets)
    normalise_permissions("${root}/${name}/${name}" "${root}/${name}/${name}.sh")
elseif(CPACK_GENERATOR STREQUAL "DEB")
    # Debian's games policy: programs a player starts in /usr/games, data that depends on the
    # architecture in /usr/lib/games/<package>. The game reads Assets only from beside its own
    # executable, so both live in that one folder, and /usr/games holds a launcher that starts
    # the game by its full path.
    set(game_dir "${root}/usr/lib/games/${name}")
    lay_out_game("${game_dir}")
    find_dependencies("${game_dir}/${name}")

    string(REPLACE "-" "_" id_name "${name}")
    string(TOUPPER "${name}" MAN_NAME)
    set(NAME "${name}")
    set(TITLE "${CPACK_VAELMOOR_TITLE}")
    set(SUMMARY "${CPACK_VAELMOOR_SUMMARY}")
    set(DESCRIPTION "${CPACK_VAELMOOR_DESCRIPTION}")
    set(DEVELOPER "${CPACK_PACKAGE_VENDOR}")
    set(MAINTAINER "${CPACK_PACKAGE_CONTACT}")
    set(VERSION "${version}")
    set(APPSTREAM_ID "${CPACK_VAELMOOR_APPSTREAM_ID}")
    if(NOT APPSTREAM_ID)
        set(APPSTREAM_ID "invalid.vaelmoor.${id_name}")
    endif()
    # Lines the metadata has only when the author gave their values.
    set(LICENCE_XML "")
    if(CPACK_VAELMOOR_LICENCE)
        escape_for(xml "${CPACK_VAELMOOR_LICENCE}" licence)
        set(LICENCE_XML "\n  <project_license>${licence}</project_license>")
    endif()
    set(HOMEPAGE_XML "")
    if(CPACK_VAELMOOR_HOMEPAGE)
        escape_for(xml "${CPACK_VAELMOOR_HOMEPAGE}" homepage)
        set(HOMEPAGE_XML "\n  <url type=\"homepage\">${homepage}</url>")
    endif()
    # SOURCE_DATE_EPOCH, when set, fixes the dates (reproducible builds).
    string(TIMESTAMP DATE "%Y-%m-%d" UTC)
    string(TIMESTAMP CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)

    fill(launcher.in "${root}/usr/games/${name}" plain)
    fill(game.desktop.in "${root}/usr/share/applications/${name}.desktop" desktop)
    fill(metainfo.xml.in "${root}/usr/share/metainfo/${APPSTREAM_ID}.metainfo.xml" xml)
    fill(game.6.in "${root}/usr/share/man/man6/${name}.6" roff)
    # What a player's system reads of the metadata, held to its format before any package is
    # written (lintian, slower, is the tests').
    run("${desktop-file-validate_program}" "${root}/usr/share/applications/${name}.desktop")
    run("${appstreamcli_program}" validate --no-net
        "${root}/usr/share/metainfo/${APPSTREAM_ID}.metainfo.xml")
    execute_process(COMMAND "${groff_program}" -man -ww -z -Kutf8 "${root}/usr/share/man/man6/${name}.6"
                    RESULT_VARIABLE status ERROR_VARIABLE error)
    if(NOT status EQUAL 0 OR NOT error STREQUAL "")
        message(FATAL_ERROR "packaging: the manual page ${name}.6 does not read (${status}): ${error}")
    endif()
    compress("${root}/usr/share/man/man6/${name}.6")
    write_copyright("${root}/usr/share/doc/${name}/copyright" "/usr/lib/games/${name}/Assets")
    fill(lintian-overrides.in "${root}/usr/share/lintian/overrides/${name}" plain)
    fill(changelog.in "${root}/usr/share/doc/${name}/changelog" plain)
    compress("${root}/usr/share/doc/${name}/changelog")

    set(icon "${root}/usr/share/icons/hicolor/256x256/apps/${name}.png")
    file(MAKE_DIRECTORY "${root}/usr/share/icons/hicolor/256x256/apps")
    run("${CPACK_VAELMOOR_MAKE_ASSETS}" --icon "${icon}" ${CPACK_VAELMOOR_ICON_FROM})
    normalise_permissions("${game_dir}/${name}" "${root}/usr/games/${name}")
else()
    message(FATAL_ERROR "packaging: no layout for the ${CPACK_GENERATOR} generator")
endif()
