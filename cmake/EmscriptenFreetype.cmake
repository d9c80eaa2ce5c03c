# FreeType and zlib for the emscripten build, built with this emscripten (its "ports" would
# download them at build time), under the names the host's find modules give them, so the layers
# that use them link the same targets in either build.
set(VAELMOOR_WEB_FREETYPE_DIR "${PROJECT_SOURCE_DIR}/../shared/freetype-2.12.1-wasm" CACHE PATH
    "FreeType and zlib built with this emscripten: lib/libfreetype.a, lib/libz.a, include/")
if(NOT EXISTS "${VAELMOOR_WEB_FREETYPE_DIR}/lib/libfreetype.a")
    message(FATAL_ERROR "No FreeType for WebAssembly at ${VAELMOOR_WEB_FREETYPE_DIR} "
                        "(-DVAELMOOR_WEB_FREETYPE_DIR names one; README.md says how to make it)")
endif()
add_library(ZLIB::ZLIB STATIC IMPORTED)
set_target_properties(ZLIB::ZLIB PROPERTIES
    IMPORTED_LOCATION "${VAELMOOR_WEB_FREETYPE_DIR}/lib/libz.a"
    INTERFACE_INCLUDE_DIRECTORIES "${VAELMOOR_WEB_FREETYPE_DIR}/include")
add_library(Freetype::Freetype STATIC IMPORTED)
set_target_properties(Freetype::Freetype PROPERTIES
    IMPORTED_LOCATION "${VAELMOOR_WEB_FREETYPE_DIR}/lib/libfreetype.a"
    INTERFACE_INCLUDE_DIRECTORIES "${VAELMOOR_WEB_FREETYPE_DIR}/include/freetype2"
    INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
