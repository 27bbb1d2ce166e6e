# orvex_add_test(NAME name SOURCES ... LIBS ... [LAUNCHER command ...])
# One GoogleTest executable registered as one CTest test; LAUNCHER runs it
# (for example under xvfb-run).
function(orvex_add_test)
    cmake_parse_arguments(ARG "" "NAME;WORKING_DIRECTORY" "SOURCES;LIBS;LABELS;LAUNCHER" ${ARGN})
    add_executable(${ARG_NAME} ${ARG_SOURCES})
    target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
    set_target_properties(${ARG_NAME} PROPERTIES CXX_VISIBILITY_PRESET default VISIBILITY_INLINES_HIDDEN OFF)
    if(NOT ARG_WORKING_DIRECTORY)
        set(ARG_WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
    endif()
    add_test(NAME ${ARG_NAME} COMMAND ${ARG_LAUNCHER} $<TARGET_FILE:${ARG_NAME}> WORKING_DIRECTORY "${ARG_WORKING_DIRECTORY}")
    if(ARG_LABELS)
        set_tests_properties(${ARG_NAME} PROPERTIES LABELS "${ARG_LABELS}")
    endif()
endfunction()

# orvex_add_benchmark(NAME name SOURCES ... LIBS ...)
# A Google Benchmark executable; CTest runs it once, briefly, so that it keeps working.
function(orvex_add_benchmark)
    cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${ARG_NAME} ${ARG_SOURCES})
    target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main Threads::Threads)
    # BenchmarkSmokeRun.h: benchmarks with a fixed duration or count shorten it in this run.
    target_include_directories(${ARG_NAME} PRIVATE "${PROJECT_SOURCE_DIR}/basictools/tests/support")
    add_test(NAME ${ARG_NAME}_smoke COMMAND ${ARG_NAME} --benchmark_min_time=0.001)
    set_tests_properties(${ARG_NAME}_smoke PROPERTIES LABELS "benchmark")
    set_property(TEST ${ARG_NAME}_smoke APPEND PROPERTY ENVIRONMENT "ORVEX_BENCHMARK_SMOKE=1")
endfunction()

# Every test runs with a home and data folders of its own under build/test-homes/<test>/, emptied before
# each run by the set-up tests below, so that no test reads or writes the user's own folders and tests
# running in parallel never share a settings file. add_test is wrapped so that every test of the
# project, however it is added, gets them. The compiler cache stays where it is for the tests that
# build (the fuzz targets).
set(ORVEX_TEST_HOMES "${CMAKE_BINARY_DIR}/test-homes")
set(ORVEX_TEST_CACHE_ENV)
find_program(ORVEX_CCACHE_FOR_TESTS ccache)
if(ORVEX_CCACHE_FOR_TESTS)
    execute_process(COMMAND "${ORVEX_CCACHE_FOR_TESTS}" --get-config cache_dir
                    OUTPUT_VARIABLE _orvex_cache_dir OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE _orvex_failed)
    if(NOT _orvex_failed AND _orvex_cache_dir)
        set(ORVEX_TEST_CACHE_ENV "CCACHE_DIR=${_orvex_cache_dir}")
    endif()
endif()

function(add_test)
    _add_test(${ARGV})
    if(ARGV0 STREQUAL "NAME")
        set(name "${ARGV1}")
    else()
        set(name "${ARGV0}")
    endif()
    if(name MATCHES "^test_homes_")
        return()
    endif()
    set(home "${ORVEX_TEST_HOMES}/${name}")
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT
        "HOME=${home}" "XDG_DATA_HOME=${home}/.local/share" "XDG_CONFIG_HOME=${home}/.config"
        "XDG_CACHE_HOME=${home}/.cache" ${ORVEX_TEST_CACHE_ENV})
    set_property(TEST ${name} APPEND PROPERTY FIXTURES_REQUIRED orvex_test_homes)
    set_property(GLOBAL APPEND PROPERTY ORVEX_TEST_HOME_FOLDERS "${home}")
endfunction()

# The set-up tests that empty and create the homes; called once, after every test is added.
function(orvex_add_test_homes_setup)
    get_property(homes GLOBAL PROPERTY ORVEX_TEST_HOME_FOLDERS)
    add_test(NAME test_homes_clean COMMAND "${CMAKE_COMMAND}" -E rm -rf "${ORVEX_TEST_HOMES}")
    add_test(NAME test_homes_create COMMAND "${CMAKE_COMMAND}" -E make_directory ${homes})
    set_tests_properties(test_homes_clean PROPERTIES FIXTURES_SETUP orvex_test_homes_clean)
    set_tests_properties(test_homes_create PROPERTIES FIXTURES_SETUP orvex_test_homes
                         FIXTURES_REQUIRED orvex_test_homes_clean)
endfunction()
