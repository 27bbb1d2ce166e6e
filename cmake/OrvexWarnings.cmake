# The project's own code builds without a warning: with ORVEX_WERROR (on by default) any warning in it
# fails the build, so that none comes back. JUCE's module units and the VST 3 SDK's sources are not the
# project's code: they compile with -w (cmake/OrvexJuce.cmake, wrapperlib/src/VST3/SdkAdditions) and
# are left out. A sanitizer build instruments the code, which changes what GCC's flow analysis reports:
# it stays at warnings.
# orvex_apply_warnings_as_errors() runs once, after every target is defined (and after the precompiled
# headers, cmake/OrvexPch.cmake, whose target walk it shares).

option(ORVEX_WERROR "Fail the build on a warning in the project's own code" ON)

# Targets left at warnings: JUCE's modules (compiled with -w).
set(ORVEX_WERROR_EXCLUDED_TARGETS orvex_juce orvex_juce_host)

function(orvex_apply_warnings_as_errors)
    if(NOT ORVEX_WERROR OR ORVEX_SANITIZE)
        return()
    endif()
    _orvex_project_targets("${PROJECT_SOURCE_DIR}" targets)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
            continue()
        endif()
        if(target IN_LIST ORVEX_WERROR_EXCLUDED_TARGETS)
            continue()
        endif()
        target_compile_options(${target} PRIVATE -Werror)
    endforeach()
endfunction()
