# VALUE as the game's metadata is written in FORMAT (xml, desktop, roff, rc, cpp: see
# tools/metadata/MetadataEscape.hpp), into OUT, by TOOL, a vaelmoor-metadata this machine runs:
# the rules are the tool's alone, for the build's files and the packages' alike.
include_guard(GLOBAL)

function(vaelmoor_escape_metadata tool format value out)
    if(NOT tool)
        message(FATAL_ERROR "\"${value}\" needs vaelmoor-metadata to be escaped for its file: "
                            "give VAELMOOR_METADATA_TOOL, one built for this machine "
                            "(scripts/package gives its build's)")
    endif()
    execute_process(COMMAND "${tool}" --escape ${format} "${value}"
                    OUTPUT_VARIABLE value RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${tool} --escape ${format} failed (${status})")
    endif()
    set(${out} "${value}" PARENT_SCOPE)
endfunction()
