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
    set_tests_properties(${ARG_NAME}_smoke PROPERTIES LABELS "benchmark" ENVIRONMENT "ORVEX_BENCHMARK_SMOKE=1")
endfunction()
