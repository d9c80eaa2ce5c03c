# What the Windows cross build needs before find_package(SFML) and in place of the host's
# header-only packages (see cmake/MinGW64.cmake).

# SFML 2.6.2's static CMake files name OpenAL and OpenAL::OpenAL without defining them, and link
# "OpenGL32", which only a case-insensitive file system finds (MinGW has libopengl32.a).
find_library(VAELMOOR_OPENAL32 NAMES openal32 REQUIRED)
add_library(OpenAL INTERFACE IMPORTED)
set_target_properties(OpenAL PROPERTIES INTERFACE_LINK_LIBRARIES "${VAELMOOR_OPENAL32}")
add_library(OpenAL::OpenAL INTERFACE IMPORTED)
set_target_properties(OpenAL::OpenAL PROPERTIES INTERFACE_LINK_LIBRARIES OpenAL)
add_library(OpenGL32 INTERFACE IMPORTED)
set_target_properties(OpenGL32 PROPERTIES INTERFACE_LINK_LIBRARIES opengl32)

# nlohmann-json is header-only and the host's: its own CMake files would put all of /usr/include
# (the host's C library) before MinGW's headers, so only its folder is taken, through a link.
set(json_include ${PROJECT_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${json_include})
if(NOT EXISTS ${json_include}/nlohmann)
    file(CREATE_LINK /usr/include/nlohmann ${json_include}/nlohmann SYMBOLIC)
endif()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${json_include})

# The runtime OpenAL Soft DLL, beside the programs in the build tree.
set(VAELMOOR_OPENAL_DLL "${VAELMOOR_SFML_MINGW}/bin/openal32.dll")
file(COPY ${VAELMOOR_OPENAL_DLL} DESTINATION ${PROJECT_BINARY_DIR})

# zlib linked in: Windows has no zlib1.dll, and find_package(ZLIB) takes MinGW's libz.dll.a, which
# imports it. Forced, so that a build folder configured before takes the static one too.
find_library(VAELMOOR_ZLIB_STATIC NAMES libz.a REQUIRED)
set(ZLIB_LIBRARY_RELEASE "${VAELMOOR_ZLIB_STATIC}" CACHE FILEPATH "zlib, static" FORCE)
