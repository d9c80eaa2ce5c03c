# Cross build for 64-bit Windows with Debian's MinGW-w64 (posix threads, for std::thread), against
# SFML 2.6.2 built statically for it (VAELMOOR_SFML_MINGW, by default ../shared/sfml-2.6.2-mingw
# beside the project): cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/MinGW64.cmake
# (scripts/windows does this). The C and C++ runtimes and zlib (cmake/WindowsDependencies.cmake)
# are linked in: the programs need no DLL but OpenAL Soft's and Windows' own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw}-windres)

get_filename_component(default_sfml "${CMAKE_CURRENT_LIST_DIR}/../../shared/sfml-2.6.2-mingw" ABSOLUTE)
set(VAELMOOR_SFML_MINGW "${default_sfml}" CACHE PATH "SFML 2.6.2 built statically for MinGW-w64")
set(SFML_DIR "${VAELMOOR_SFML_MINGW}/lib/cmake/SFML" CACHE PATH "" FORCE)
set(SFML_STATIC_LIBRARIES ON CACHE BOOL "" FORCE)

# Libraries and headers from the MinGW tree and the SFML folder only; programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${mingw} "${VAELMOOR_SFML_MINGW}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++ -static")

# Tests and tools built here run under Wine (CTest's emulator), when it is installed.
find_program(VAELMOOR_WINE NAMES wine wine64)
if(VAELMOOR_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${VAELMOOR_WINE}")
endif()
