# A package's name becomes file names, a command on PATH and a Debian package name, so it is
# held to the narrowest form all of them accept.

# vaelmoor_check_package_name(NAME): stops with an error unless NAME is 2 to 64 lower-case
# letters, digits and "-", beginning and ending with a letter or digit.
function(vaelmoor_check_package_name name)
    string(LENGTH "${name}" length)
    if(length LESS 2 OR length GREATER 64 OR NOT name MATCHES "^[a-z0-9][a-z0-9-]*[a-z0-9]$")
        message(FATAL_ERROR "package name \"${name}\": use 2 to 64 lower-case letters, digits "
                            "and \"-\", beginning and ending with a letter or digit")
    endif()
endfunction()
