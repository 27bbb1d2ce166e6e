# The libFuzzer targets of the readers of outside input live in fuzz/, a
# project of their own built with clang (scripts/fuzz.sh). When clang is
# installed, CTest builds them once and runs each for 20 s (label "fuzz")
# with a fixed seed, so a test run replays the inputs earlier runs explored
# instead of failing on a new random search (scripts/fuzz.sh explores);
# the GCC build itself is unaffected.
find_program(ORVEX_CLANGXX clang++)
if(ORVEX_CLANGXX AND NOT ORVEX_SANITIZE)
    set(_fuzz_script "${CMAKE_SOURCE_DIR}/scripts/fuzz.sh")
    set(_fuzz_env "ORVEX_FUZZ_BUILD_DIR=${CMAKE_BINARY_DIR}/fuzz" "ORVEX_FUZZ_SEED=1")
    add_test(NAME fuzz_build COMMAND bash "${_fuzz_script}" build)
    # Exit code 77: clang missing, shown as skipped; targets that do not build fail.
    # Appended: every test already carries the compiler-cache setting.
    set_tests_properties(fuzz_build PROPERTIES FIXTURES_SETUP orvex_fuzz LABELS fuzz SKIP_RETURN_CODE 77)
    set_property(TEST fuzz_build APPEND PROPERTY ENVIRONMENT "${_fuzz_env}")
    foreach(_target HostState PresetArchive ContentLoader Preferences Expression AudioSample Zip MidiConfig
                    TagPlaylist LegacyArchive PresetDatabase Image)
        add_test(NAME fuzz_${_target} COMMAND bash "${_fuzz_script}" run ${_target})
        set_tests_properties(fuzz_${_target} PROPERTIES LABELS fuzz TIMEOUT 120 SKIP_RETURN_CODE 77)
        set_property(TEST fuzz_${_target} APPEND PROPERTY FIXTURES_REQUIRED orvex_fuzz)
        set_property(TEST fuzz_${_target} APPEND PROPERTY ENVIRONMENT "${_fuzz_env}")
    endforeach()
endif()
