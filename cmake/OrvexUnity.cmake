# Test and benchmark programs compile their sources in batches of up to ORVEX_UNITY_BATCH_SIZE, one
# unit each: the headers and templates the sources share are then compiled once a batch instead of
# once a source. cmake/unity_batches.py chooses the batches so that no source can change what
# another means (same names, using-directives, macros); what it cannot batch safely compiles alone.
# Library sources always compile one by one. orvex_apply_unity_batches() runs once, after every
# target is defined; a change to a batched source runs the choice again.

option(ORVEX_UNITY "Compile test and benchmark sources in batches" ON)
set(ORVEX_UNITY_BATCH_SIZE 8 CACHE STRING "Sources in one batch of a test or benchmark program")
find_package(Python3 COMPONENTS Interpreter)

# Marks a test or benchmark program for batching.
function(orvex_batch_sources target)
    set_property(GLOBAL APPEND PROPERTY ORVEX_BATCHED_TARGETS ${target})
endfunction()

function(orvex_apply_unity_batches)
    if(NOT ORVEX_UNITY OR NOT Python3_Interpreter_FOUND)
        return()
    endif()
    set(script "${PROJECT_SOURCE_DIR}/cmake/unity_batches.py")
    add_test(NAME unity_batching COMMAND "${Python3_EXECUTABLE}" "${PROJECT_SOURCE_DIR}/cmake/tests/test_unity_batches.py")
    get_property(targets GLOBAL PROPERTY ORVEX_BATCHED_TARGETS)
    set(watched "${script}")
    foreach(target IN LISTS targets)
        get_target_property(sources ${target} SOURCES)
        get_target_property(source_dir ${target} SOURCE_DIR)
        set(candidates)
        foreach(source IN LISTS sources)
            if(source MATCHES "^\\$<" OR NOT source MATCHES "\\.(cpp|cc|cxx)$")
                continue()
            endif()
            get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${source_dir}")
            # Only the tests' and benchmarks' own sources; generated ones are not there yet.
            if(NOT EXISTS "${path}" OR path MATCHES "^${CMAKE_BINARY_DIR}/" OR NOT path MATCHES "/(tests|benchmarks)/")
                continue()
            endif()
            # A source with settings of its own compiles with them, alone.
            set(own)
            foreach(property COMPILE_DEFINITIONS COMPILE_OPTIONS COMPILE_FLAGS INCLUDE_DIRECTORIES
                             SKIP_PRECOMPILE_HEADERS)
                get_source_file_property(value "${path}" TARGET_DIRECTORY ${target} ${property})
                if(value)
                    set(own TRUE)
                endif()
            endforeach()
            if(NOT own)
                list(APPEND candidates "${path}")
            endif()
        endforeach()
        if(NOT candidates)
            continue()
        endif()
        execute_process(COMMAND "${Python3_EXECUTABLE}" "${script}" "${CMAKE_BINARY_DIR}/unity/${target}" batch
                                ${ORVEX_UNITY_BATCH_SIZE} ${candidates}
                        OUTPUT_VARIABLE lines ERROR_VARIABLE errors RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR "unity batches of ${target}: ${errors}")
        endif()
        string(REPLACE "\n" ";" lines "${lines}")
        set(batch_files)
        set(members)
        foreach(line IN LISTS lines)
            if(line STREQUAL "" OR line MATCHES "^alone ")
                continue()
            endif()
            string(FIND "${line}" " " at)
            string(SUBSTRING "${line}" 0 ${at} batch)
            math(EXPR at "${at} + 1")
            string(SUBSTRING "${line}" ${at} -1 member)
            list(APPEND batch_files "${batch}")
            list(APPEND members "${member}")
        endforeach()
        list(REMOVE_DUPLICATES batch_files)
        set(kept)
        foreach(source IN LISTS sources)
            get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${source_dir}")
            if(NOT path IN_LIST members)
                list(APPEND kept "${source}")
            endif()
        endforeach()
        set_property(TARGET ${target} PROPERTY SOURCES ${kept} ${batch_files})
        # GCC takes an included source for a header and warns of its anonymous-namespace types there.
        if(batch_files)
            set_property(SOURCE ${batch_files} TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS
                         -Wno-subobject-linkage)
        endif()
        list(APPEND watched ${members})
    endforeach()
    # A batched source that gains a clashing name must be moved out of its batch.
    set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${watched})
endfunction()
