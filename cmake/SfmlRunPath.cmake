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
    set(links ${PROJECT_BINARY_DIR}/sfml-libraries)
    file(REMOVE_RECURSE ${links})
    set(outside_system FALSE)
    foreach(target IN ITEMS sfml-system sfml-window sfml-graphics sfml-audio)
        get_target_property(type ${target} TYPE)
        if(NOT type STREQUAL "SHARED_LIBRARY")
            continue()
        endif()
        get_target_property(configurations ${target} IMPORTED_CONFIGURATIONS)
        list(GET configurations 0 configuration)
        get_target_property(location ${target} IMPORTED_LOCATION_${configuration})
        get_target_property(soname ${target} IMPORTED_SONAME_${configuration})
        if(NOT location OR NOT soname)
            message(FATAL_ERROR "${target}: no library file or soname in SFML's CMake files")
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
