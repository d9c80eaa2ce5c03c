# Each folder of the project is a layer with an include scope of its own: a target sees the
# headers of a folder ("scenes/Scene.hpp") only through vaelmoor_include_scope or by linking a
# library that publishes it. So a header of a lower layer that includes one of a higher layer
# does not compile, and the folders depend one way:
#   scenes <- play        the scene model; the rules of play and the session (no SFML)
#   scenes <- content     the walk, files, settings, the table of kinds, scenes from files (no SFML)
#   content <- media      the judgements of media files before decoding, PNG decoding (no SFML)
#   scenes <- glyphs      glyphs rasterised and measured as SFML does, over FreeType (no SFML)
#   media <- assets       the store and its loaders of media
#   play, assets <- app   the SFML shell: window, renderer, music player, Application
#   app <- tools, bench, tests;  glyphs <- tools/check;  scenes, play <- fuzz
#   play, content, media, glyphs <- web    the browser shell (emscripten)
# A layer may keep headers of its own from the layers above: vaelmoor_layer_headers below.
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

# vaelmoor_layer_headers(TARGET FOLDER): FOLDER's headers for the library TARGET of that layer, as
# SFML keeps its own: the headers directly in FOLDER are public (TARGET and every target linking
# it see them), those in FOLDER/internal are TARGET's own, seen besides only by targets that link
# TARGET_internals (the layer's own tests). A target outside the layer that includes
# "FOLDER/internal/..." does not compile.
function(vaelmoor_layer_headers target folder)
    set(public ${PROJECT_BINARY_DIR}/include-scopes/${folder}-public)
    file(REMOVE_RECURSE ${public})
    file(MAKE_DIRECTORY ${public}/${folder})
    file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.hpp)
    foreach(header IN LISTS headers)
        get_filename_component(name ${header} NAME)
        file(CREATE_LINK ${header} ${public}/${folder}/${name} SYMBOLIC)
    endforeach()
    target_include_directories(${target} PUBLIC ${public})
    set(internal ${PROJECT_BINARY_DIR}/include-scopes/${folder}-internal)
    if(NOT EXISTS ${internal}/${folder}/internal)
        file(MAKE_DIRECTORY ${internal}/${folder})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder}/internal ${internal}/${folder}/internal
             SYMBOLIC)
    endif()
    add_library(${target}_internals INTERFACE)
    target_include_directories(${target}_internals INTERFACE ${internal})
    target_link_libraries(${target} PRIVATE ${target}_internals)
endfunction()
