# The libFuzzer targets of the readers of outside input live in fuzz/, a
# project of their own built with clang (scripts/fuzz.sh). When clang is
# installed, CTest builds them once and runs each for a fixed number of inputs
# (label "fuzz") with a fixed seed, so a test run replays the same inputs on any
# machine, however slow, instead of failing on a new random search
# (scripts/fuzz.sh explores); the GCC build itself is unaffected.
find_program(ORVEX_CLANGXX clang++)
if(ORVEX_CLANGXX AND NOT ORVEX_SANITIZE)
    set(_fuzz_script "${CMAKE_SOURCE_DIR}/scripts/fuzz.sh")
    set(_fuzz_env "ORVEX_FUZZ_BUILD_DIR=${CMAKE_BINARY_DIR}/fuzz" "ORVEX_FUZZ_SEED=1")
    add_test(NAME fuzz_build COMMAND bash "${_fuzz_script}" build)
    # Exit code 77: clang missing, shown as skipped; targets that do not build fail.
    # Appended: every test already carries the compiler-cache setting.
    set_tests_properties(fuzz_build PROPERTIES FIXTURES_SETUP orvex_fuzz LABELS fuzz SKIP_RETURN_CODE 77)
    set_property(TEST fuzz_build APPEND PROPERTY ENVIRONMENT "${_fuzz_env}")
    # Inputs per target: about 5 s each on a loaded machine (a quarter of what 20 s ran there).
    foreach(_pair HostState:6000 PresetArchive:10000 ContentLoader:1000 Preferences:7500 Expression:25000
                  AudioSample:80000 Zip:35000 MidiConfig:400 TagPlaylist:9000 LegacyArchive:1600 PresetDatabase:100
                  Image:28000 UserFolderList:20000)
        string(REPLACE ":" ";" _pair "${_pair}")
        list(GET _pair 0 _target)
        list(GET _pair 1 _runs)
        add_test(NAME fuzz_${_target} COMMAND bash "${_fuzz_script}" run ${_target})
        set_tests_properties(fuzz_${_target} PROPERTIES LABELS fuzz TIMEOUT 120 SKIP_RETURN_CODE 77)
        set_property(TEST fuzz_${_target} APPEND PROPERTY FIXTURES_REQUIRED orvex_fuzz)
        set_property(TEST fuzz_${_target} APPEND PROPERTY ENVIRONMENT "${_fuzz_env}" "ORVEX_FUZZ_RUNS=${_runs}")
    endforeach()
endif()
