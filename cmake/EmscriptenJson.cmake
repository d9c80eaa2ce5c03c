# nlohmann-json for the emscripten build: a copy of the system's headers alone, as a system
# include of its own, so that no other header of the host is on the module's include path.
set(VAELMOOR_HOST_JSON_DIR /usr/include CACHE PATH "Where nlohmann/json.hpp is on the host")
if(NOT EXISTS ${VAELMOOR_HOST_JSON_DIR}/nlohmann/json.hpp)
    message(FATAL_ERROR "No nlohmann/json.hpp in ${VAELMOOR_HOST_JSON_DIR} "
                        "(Debian's nlohmann-json3-dev; -DVAELMOOR_HOST_JSON_DIR names another)")
endif()
set(copy ${PROJECT_BINARY_DIR}/host-headers/json)
file(COPY ${VAELMOOR_HOST_JSON_DIR}/nlohmann DESTINATION ${copy})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${copy})
