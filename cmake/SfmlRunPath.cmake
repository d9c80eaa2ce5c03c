# vaelmoor_sfml_run_path(): lets the build tree's programs start against an SFML found outside the
# system's library folders (-DSFML_DIR=...); with the system's SFML it does nothing.
#
# Two things stand in the way there. SFML's libraries carry no run path of their own, so a
# library one of them needs (sfml-graphics needs sfml-window) is not found through the program's
# usual run path (RUNPATH serves only the program's own direct needs); the old-style RPATH serves
# every library the program loads. And a copied SFML folder may have lost its soname links, or
# have them as text files (copies and checkouts that do not keep links), which the loader cannot
# load. So the soname links are made afresh in the build tree, to the very files linked, and that
# folder comes first in the run path. If an SFML library cannot be placed (no location or soname),
# configuring stops with a message naming it.
function(vaelmoor_sfml_run_path)
    # Sonames and run paths as below are the ELF platforms'.
    if(APPLE OR WIN32)
        return()
    endif()
    set(links ${PROJECT_BINARY_DIR}/sfml-libraries)
    file(REMOVE_RECURSE ${links})
    set(outside_system FALSE)
    foreach(target IN ITEMS sfml-system sfml-window sfml-graphics sfml-audio)
        get_target_property(type ${target} TYPE)
        if(NOT type STREQUAL "SHARED_LIBRARY")
            continue()
        endif()
        # The build type's configuration if SFML's CMake files import it, else their first (as
        # CMake picks), or the one without a name.
        get_target_property(configurations ${target} IMPORTED_CONFIGURATIONS)
        set(suffix "")
        if(configurations)
            string(TOUPPER "${CMAKE_BUILD_TYPE}" configuration)
            if(NOT configuration IN_LIST configurations)
                list(GET configurations 0 configuration)
            endif()
            set(suffix _${configuration})
        endif()
        get_target_property(location ${target} IMPORTED_LOCATION${suffix})
        get_target_property(soname ${target} IMPORTED_SONAME${suffix})
        if(NOT location OR NOT soname)
            message(FATAL_ERROR "${target}: SFML's CMake files name no library file or no soname "
                                "for it (IMPORTED_LOCATION${suffix}, IMPORTED_SONAME${suffix})")
        endif()
        get_filename_component(folder ${location} DIRECTORY)
        if(folder IN_LIST CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES)
            continue()
        endif()
        set(outside_system TRUE)
        file(MAKE_DIRECTORY ${links})
        file(CREATE_LINK ${location} ${links}/${soname} SYMBOLIC)
    endforeach()
    if(outside_system)
        set(CMAKE_BUILD_RPATH ${links} PARENT_SCOPE)
        add_link_options(LINKER:--disable-new-dtags)
    endif()
endfunction()
