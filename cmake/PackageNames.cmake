# Read by CPack for each package it makes (CPACK_GENERATOR is that one): names and descriptions
# from the CPACK_VAELMOOR_* values, which cpack -D may have replaced.
include("${CMAKE_CURRENT_LIST_DIR}/PackageName.cmake")
vaelmoor_check_package_name("${CPACK_PACKAGE_NAME}")

# TEXT in lines of at most 79 characters, broken between words, into OUT.
function(wrap_words text out)
    string(REGEX REPLACE "[ \t\n]+" ";" words "${text}")
    set(lines "")
    set(line "")
    foreach(word IN LISTS words)
        string(LENGTH "${line} ${word}" length)
        if(line STREQUAL "")
            set(line "${word}")
        elseif(length GREATER 79)
            string(APPEND lines "${line}\n")
            set(line "${word}")
        else()
            string(APPEND line " ${word}")
        endif()
    endforeach()
    set(${out} "${lines}${line}" PARENT_SCOPE)
endfunction()

if(CPACK_GENERATOR STREQUAL "TGZ")
    set(CPACK_PACKAGE_FILE_NAME
        "${CPACK_PACKAGE_NAME}-${CPACK_PACKAGE_VERSION}-linux-${CPACK_VAELMOOR_ARCH}")
    # The archive holds <name>/ itself.
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
elseif(CPACK_GENERATOR STREQUAL "DEB")
    set(CPACK_DEBIAN_PACKAGE_NAME "${CPACK_PACKAGE_NAME}")
    set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
    wrap_words("${CPACK_VAELMOOR_DESCRIPTION}" description)
    set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_VAELMOOR_SUMMARY}\n${description}")
    if(CPACK_VAELMOOR_HOMEPAGE)
        set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${CPACK_VAELMOOR_HOMEPAGE}")
    endif()
endif()
