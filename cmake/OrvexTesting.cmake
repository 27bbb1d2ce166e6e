set(ORVEX_TEST_OPTIMISATION -O0)

# The launcher of a test that opens windows: an X server of its own for the run, claimed atomically and
# ready before the test starts; without one the test does not run (scripts/x-server-run.sh).
find_program(ORVEX_XVFB Xvfb)
set(ORVEX_X_SERVER_RUN)
if(ORVEX_XVFB)
    set(ORVEX_X_SERVER_RUN bash "${PROJECT_SOURCE_DIR}/scripts/x-server-run.sh")
endif()

# orvex_add_test(NAME name SOURCES ... LIBS ... [LAUNCHER command ...] [SHARDS part=filter ...])
# One GoogleTest executable registered as one CTest test; LAUNCHER runs it
# (for example under xvfb-run). With SHARDS, a long program runs as several CTest tests that CTest
# can run side by side: name_part runs the cases its GoogleTest filter selects (patterns joined by
# ":"), and name itself runs every case no shard selects, so that a case added later still runs.
# The target's ORVEX_TEST_NAMES lists every test it was registered as.
function(orvex_add_test)
    cmake_parse_arguments(ARG "" "NAME;WORKING_DIRECTORY" "SOURCES;LIBS;LABELS;LAUNCHER;SHARDS" ${ARGN})
    add_executable(${ARG_NAME} ${ARG_SOURCES})
    target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
    set_target_properties(${ARG_NAME} PROPERTIES CXX_VISIBILITY_PRESET default VISIBILITY_INLINES_HIDDEN OFF)
    # A test program's own code checks behaviour, not speed: it compiles unoptimised (the code under
    # test keeps its optimisation), which takes about half the compile time of -O2. Its precompiled
    # header family compiles the same way (cmake/OrvexPch.cmake).
    target_compile_options(${ARG_NAME} PRIVATE ${ORVEX_TEST_OPTIMISATION})
    # The tests' shared helpers (basictools/tests/support: build-tree paths, shell words).
    target_include_directories(${ARG_NAME} PRIVATE "${PROJECT_SOURCE_DIR}/basictools/tests/support")
    orvex_batch_sources(${ARG_NAME})
    if(NOT ARG_WORKING_DIRECTORY)
        set(ARG_WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
    endif()
    set(names)
    set(taken)
    foreach(shard IN LISTS ARG_SHARDS)
        if(NOT shard MATCHES "^([A-Za-z0-9_]+)=(.+)$")
            message(FATAL_ERROR "orvex_add_test(${ARG_NAME}): a shard is part=filter, not ${shard}")
        endif()
        set(test ${ARG_NAME}_${CMAKE_MATCH_1})
        add_test(NAME ${test} COMMAND ${ARG_LAUNCHER} $<TARGET_FILE:${ARG_NAME}> "--gtest_filter=${CMAKE_MATCH_2}"
                 WORKING_DIRECTORY "${ARG_WORKING_DIRECTORY}")
        list(APPEND names ${test})
        list(APPEND taken "${CMAKE_MATCH_2}")
    endforeach()
    set(rest)
    if(taken)
        list(JOIN taken ":" taken)
        set(rest "--gtest_filter=-${taken}")
    endif()
    add_test(NAME ${ARG_NAME} COMMAND ${ARG_LAUNCHER} $<TARGET_FILE:${ARG_NAME}> ${rest} WORKING_DIRECTORY "${ARG_WORKING_DIRECTORY}")
    list(APPEND names ${ARG_NAME})
    set_target_properties(${ARG_NAME} PROPERTIES ORVEX_TEST_NAMES "${names}")
    if(ARG_LABELS)
        set_tests_properties(${names} PROPERTIES LABELS "${ARG_LABELS}")
    endif()
endfunction()

# orvex_test_paths(target NAME path [NAME path ...])
# Files and folders of the build or source tree that the target's code reads or loads at run time (a path
# may be a generator expression such as $<TARGET_FILE:...>). Each NAME is defined as the path from the
# build folder, and the code turns it into a full path with OrvexTest::BuildTreePath(NAME)
# (basictools/tests/support/BuildTreePath.h): the objects then hold no path of this checkout, so that a
# build in another checkout finds them in the compiler cache.
function(orvex_test_paths target)
    set(pairs ${ARGN})
    list(LENGTH pairs count)
    math(EXPR odd "${count} % 2")
    if(count EQUAL 0 OR odd)
        message(FATAL_ERROR "orvex_test_paths(${target}): give NAME path pairs")
    endif()
    set(definitions)
    while(pairs)
        list(POP_FRONT pairs name path)
        list(APPEND definitions "${name}=\"$<PATH:RELATIVE_PATH,${path},${CMAKE_BINARY_DIR}>\"")
    endwhile()
    target_compile_definitions(${target} PRIVATE ${definitions})
    target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/basictools/tests/support")
endfunction()

# orvex_add_benchmark(NAME name SOURCES ... LIBS ...)
# A Google Benchmark executable; CTest runs it once, briefly, so that it keeps working.
function(orvex_add_benchmark)
    cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${ARG_NAME} ${ARG_SOURCES})
    target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main Threads::Threads)
    # BenchmarkSmokeRun.h: benchmarks with a fixed duration or count shorten it in this run.
    target_include_directories(${ARG_NAME} PRIVATE "${PROJECT_SOURCE_DIR}/basictools/tests/support")
    orvex_batch_sources(${ARG_NAME})
    add_test(NAME ${ARG_NAME}_smoke COMMAND ${ARG_NAME} --benchmark_min_time=0.001)
    set_tests_properties(${ARG_NAME}_smoke PROPERTIES LABELS "benchmark")
    set_property(TEST ${ARG_NAME}_smoke APPEND PROPERTY ENVIRONMENT "ORVEX_BENCHMARK_SMOKE=1")
endfunction()

# Every test runs with a home and data folders of its own under build/test-homes/<test>/, emptied before
# each run (scripts/test-in-home.sh), so that no test reads or writes the user's own folders and tests
# running in parallel never share a settings file. add_test is wrapped so that every test of the
# project, however it is added, runs that way. The compiler cache stays where it is for the tests that
# build (the fuzz targets).
set(ORVEX_TEST_HOMES "${CMAKE_BINARY_DIR}/test-homes")
set(ORVEX_TEST_CACHE_ENV)
find_program(ORVEX_CCACHE_FOR_TESTS ccache)
if(ORVEX_CCACHE_FOR_TESTS)
    execute_process(COMMAND "${ORVEX_CCACHE_FOR_TESTS}" --get-config cache_dir
                    OUTPUT_VARIABLE _orvex_cache_dir OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE _orvex_failed)
    if(NOT _orvex_failed AND _orvex_cache_dir)
        orvex_ccache_setting(ORVEX_TEST_CACHE_ENV CCACHE_DIR "${_orvex_cache_dir}")
    endif()
endif()

# CTest starts the longest tests first: the seconds each took in a cold run on two cores, four at a time
# (scripts/test-costs.sh prints them from a run's log). Every test is listed: on a small machine the last
# long test then no longer runs alone at the end while the other cores wait. A test not listed starts
# among the first, since its length is not known (configure names it); later runs in the same build folder
# go by their own measured times instead.
set(ORVEX_TEST_COSTS
    panel_editor_tests:156 orvexhost_journey_tests_editor:152 orvexhost_journey_tests:147
    orvexhost_journey_tests_pages:147 orvexhost_journey_tests_lists:190 orvexhost_journey_tests_lists_more:190 orvexhost_journey_tests_lists_playlist:168 fuzz_build:219 orvexhost_journey_tests_tours:130
    orvexhost_module_tests:179 orvexhost_ardour_call_tests:30 orvexhost_ardour_call_tests_presets:15 factory_bank_play_tests:179 factory_bank_play_tests_96000:168
    factory_bank_moment_tests_96000:419 factory_bank_moment_tests:451 factory_bank_moment_tests_44100:417
    orvexhost_data_folder_tests_faults_backup_full:140 orvexhost_data_folder_tests_faults_backup_kill:110
    orvexhost_journey_tests_names:90 orvexhost_journey_tests_focus:86 orvexhost_journey_tests_info:66 orvexhost_data_folder_tests_unreadable:30 orvexhost_data_folder_tests_instances:12
    factory_bank_play_tests_44100:106 factory_bank_play_tests_88200:32 wrapperlib_unit_tests:145
    orvexhost_journey_tests_keys:145 orvexhost_data_folder_tests_faults_import_kill:117
    orvexhost_editor_tests:117 orvexhost_journey_tests_files:147
    orvexhost_data_folder_tests_faults_import_full:107 juceondrellib_unit_tests:71 build_from_any_folder:94
    juceondrellib_benchmarks_smoke:58 orvexhost_active_idle_tests:77 orvexhost_data_folder_tests_lock:52
    juceondrellib_operation_fault_tests:164 panel_reach_tests:32
    juceondrellib_operation_fault_tests_start:90 orvexhost_journey_tests_lists_filed:206
    orvexhost_journey_tests_lists_views:215 orvexhost_data_folder_tests_instances_eio:10
    orvexhost_data_folder_tests_instances_enospc:10 orvexhost_data_folder_tests_instances_both:10
    juceondrellib_operation_fault_tests_instances_eio:8 juceondrellib_operation_fault_tests_instances_enospc:8
    juceondrellib_operation_fault_tests_instances_both:8 factory_bank_rate_tests:3
    juceondrellib_operation_fault_tests_fill_full:63 juceondrellib_operation_fault_tests_fill_eio:63
    orvexhost_data_folder_tests_faults_delete_full:27 juceondrellib_database_tests:26 orvexhost_silence_tests:24
    orvexhost_loaded_preset_tests:62
    juceondrellib_window_tests:66 orvexhost_benchmarks_smoke:20 panel_benchmarks_smoke:20
    juceondrellib_fill_agreement_tests:20 orvexhost_data_folder_tests_faults_delete_kill:19 ardour_editor_try:27
    ardour_learned_try_closed_write:30 ardour_learned_try_closed_touch:30 ardour_learned_try_closed_latch:30
    ardour_learned_try_open_write:35 ardour_learned_try_open_touch:35 ardour_learned_try_open_latch:35
    ardour_preset_menu_try_first:20 ardour_preset_menu_try_middle:20 ardour_preset_menu_try_last:20
    ardour_preset_menu_try_file:20 ardour_preset_menu_try_saved:20
    juceondrellib_opengl_tests:18 processor_tests:18 factory_bank_sound_tests:18
    orvexhost_data_folder_benchmarks_smoke:15 orvexhost_data_folder_tests_disk:14 wrapperlib_editor_tests:28
    qtractor_learned_try_closed:14 qtractor_learned_try_open:16
    factory_bank_sound_check_tests:12 juceondrellib_patch_window_tests:11 sdkhost_tests:10
    orvexhost_data_folder_tests:8 ipc_tests:8 orvexhost_data_folder_tests_schema:6
    orvexhost_data_folder_tests_faults_files:64 wrapperlib_benchmarks_smoke:5 orvexhost_idle_tests:4
    wrapperlib_remote_tests:4 orvexhost_display_tests:4 wrapperlib_midi_tests:4
    performance_recorder_benchmarks_smoke:3 orvexhost_timing_tests:3 orvexhost_gate_tests:2 fuzz_ContentLoader:3 fuzz_Preferences:3
    fuzz_AudioSample:3 fuzz_PresetArchive:2 guiprobe_window_cases:2 fuzz_PresetDatabase:2 fuzz_HostState:2
    fuzz_Zip:2 fuzz_MidiConfig:2 panel_resources_tests:2 fuzz_UserFolderList:2 unity_batching:2
    fuzz_TagPlaylist:2 panel_templates_render_tests:1 fuzz_LegacyArchive:1 juceondrellib_tutoeditor_tests:1
    fuzz_Expression:1 fuzz_Image:1 processor_benchmarks_smoke:1 widget_templates_generator_tests:1
    guiprobe_cases:1 basictools_tests:1 compile_definitions_name_no_checkout_paths:1 hot_path_order_plugin:1
    panel_gui_generator_tests:1 widget_include_layout:1 processhost_allocation_tests:1 ziptool_tests:1
    controller_audio_realtime_tests:1 basictools_benchmarks_smoke:1 hot_path_order_engine:1
    shipped_files_name_no_build_paths:1 presetgen_tests:1 performance_recorder_realtime_tests:1
    shipped_libraries_pack_relocations:1 install_deps_waits_for_lock:1 x_server_run_tests:8 processor_boundary_tests:1 orvexprobe_block_64:1
    orvexprobe_block_4096:1 orvexprobe_block_512:1 orvexrender_demo:1 orvexprobe_refuses_missing_contents:1
    portmux_tests:1 orvexrender_tests:1 goal_benchmark_rows:1)
# The cost of a test not listed: above every listed one.
set(ORVEX_UNLISTED_TEST_COST 1000)

function(add_test)
    if(NOT ARGV0 STREQUAL "NAME")
        message(FATAL_ERROR "add_test: use the add_test(NAME ... COMMAND ...) form")
    endif()
    set(name "${ARGV1}")
    set(args ${ARGV})
    list(FIND args COMMAND at)
    math(EXPR command_at "${at} + 1")
    list(GET args ${command_at} command)
    # A target named as the command is replaced by its file only in the first place: say it here.
    if(TARGET "${command}")
        list(REMOVE_AT args ${command_at})
        list(INSERT args ${command_at} "$<TARGET_FILE:${command}>")
    endif()
    list(INSERT args ${command_at} bash "${PROJECT_SOURCE_DIR}/scripts/test-in-home.sh" "${ORVEX_TEST_HOMES}/${name}")
    _add_test(${args})
    set(listed FALSE)
    foreach(pair IN LISTS ORVEX_TEST_COSTS)
        string(REGEX MATCH "^(.+):([0-9]+)$" cost "${pair}")
        if(cost AND CMAKE_MATCH_1 STREQUAL name)
            set_property(TEST ${name} PROPERTY COST ${CMAKE_MATCH_2})
            set(listed TRUE)
        endif()
    endforeach()
    if(NOT listed)
        set_property(TEST ${name} PROPERTY COST ${ORVEX_UNLISTED_TEST_COST})
        message(STATUS "Test ${name} has no cost in ORVEX_TEST_COSTS (cmake/OrvexTesting.cmake): it starts among the first")
    endif()
    if(ORVEX_TEST_CACHE_ENV)
        set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT ${ORVEX_TEST_CACHE_ENV})
    endif()
endfunction()
