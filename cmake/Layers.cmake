# Each folder of the project is a layer with an include scope of its own: a target sees the
# headers of a folder ("scenes/Scene.hpp") only through vaelmoor_include_scope or by linking a
# library that publishes it. So a header of a lower layer that includes one of a higher layer
# does not compile, and the folders depend one way:
#   scenes <- play        the scene model; the rules of play and the session (no SFML)
#   scenes <- assets      the store and its loaders
#   play, assets <- app   the SFML shell: window, renderer, music player, Application
#   app <- tools, bench, tests;  scenes, play <- fuzz
# The scope of folder F is a directory in the build tree holding one link, F, to the source folder.
function(vaelmoor_include_scope target visibility)
    foreach(folder IN LISTS ARGN)
        set(scope ${PROJECT_BINARY_DIR}/include-scopes/${folder})
        if(NOT EXISTS ${scope}/${folder})
            file(MAKE_DIRECTORY ${scope})
            file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${scope}/${folder} SYMBOLIC)
        endif()
        target_include_directories(${target} ${visibility} ${scope})
    endforeach()
endfunction()
