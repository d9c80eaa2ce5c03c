# scenes/, play/ and content/ are plain data, rules and files: they include no SFML header and
# link no SFML, so the scene reader, the fuzzer, the rules of play, the content library and their
# tests build and run without it (VAELMOOR_SHELL=none builds only them). Two
# guards: vaelmoor_forbid_sfml_links at configure time, over what the libraries link (and every
# library of the project they link, in turn); the test NoSfml.Headers (label unit), over every
# source of the folders, each time the tests run.

# The libraries target links, directly or through other targets of the project.
function(_vaelmoor_links_of target out)
    set(found "")
    set(seen "")
    set(pending ${target})
    while(pending)
        list(POP_FRONT pending current)
        if(current IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${current})
        foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
            get_target_property(direct ${current} ${property})
            if(NOT direct)
                continue()
            endif()
            foreach(link IN LISTS direct)
                # $<LINK_ONLY:x> and the like: the library named inside.
                string(REGEX REPLACE "^\\$<[A-Z_]+:(.*)>$" "\\1" link "${link}")
                if(TARGET ${link})
                    get_target_property(imported ${link} IMPORTED)
                    if(NOT imported)
                        list(APPEND pending ${link})
                    endif()
                endif()
                list(APPEND found ${link})
            endforeach()
        endforeach()
    endwhile()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# Fails the configuration when one of the targets links SFML.
function(vaelmoor_forbid_sfml_links)
    foreach(target IN LISTS ARGN)
        set(links "")
        _vaelmoor_links_of(${target} links)
        foreach(link IN LISTS links)
            if(link MATCHES "sfml-|SFML::")
                message(FATAL_ERROR "${target} links ${link}: scenes/, play/ and content/ stay free "
                                    "of SFML (cmake/NoSfml.cmake); SFML belongs in assets/ and "
                                    "above")
            endif()
        endforeach()
    endforeach()
endfunction()

# Run as a script (cmake -DROOT=<source dir> -DFOLDERS="scenes;play;content" -P NoSfml.cmake):
# fails, naming each file and line, when a source of the folders includes an SFML header.
if(CMAKE_SCRIPT_MODE_FILE AND DEFINED FOLDERS)
    set(found "")
    foreach(folder IN LISTS FOLDERS)
        file(GLOB_RECURSE sources "${ROOT}/${folder}/*.hpp" "${ROOT}/${folder}/*.cpp")
        foreach(source IN LISTS sources)
            file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]SFML/")
            foreach(line IN LISTS lines)
                file(RELATIVE_PATH name "${ROOT}" "${source}")
                list(APPEND found "${name}: ${line}")
            endforeach()
        endforeach()
    endforeach()
    if(found)
        list(JOIN found "\n  " listed)
        message(FATAL_ERROR "SFML included where no SFML belongs:\n  ${listed}")
    endif()
    list(JOIN FOLDERS ", " named)
    message(STATUS "No SFML header in ${named}")
endif()
