# The project's warning set, applied per target by vaelmoor_warnings(target). CI builds with
# VAELMOOR_WERROR=ON, so that a warning fails the build there; by default a warning is only shown.
option(VAELMOOR_WERROR "Treat warnings as errors" OFF)

function(vaelmoor_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic
        -Wshadow
        -Wconversion -Wsign-conversion
        -Wold-style-cast
        -Wcast-qual
        -Wnon-virtual-dtor -Woverloaded-virtual
        -Wformat=2
        -Wimplicit-fallthrough
        -Wmissing-declarations
        $<$<CXX_COMPILER_ID:GNU>:-Wduplicated-cond -Wlogical-op>
        $<$<BOOL:${VAELMOOR_WERROR}>:-Werror>)
endfunction()
