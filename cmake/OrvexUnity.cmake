# Test and benchmark programs compile their sources in batches of up to ORVEX_UNITY_BATCH_SIZE, one
# unit each: the headers and templates the sources share are then compiled once a batch instead of
# once a source. cmake/unity_batches.py chooses the batches so that no source can change what
# another means (same names, using-directives, macros); what it cannot batch safely compiles alone.
# The large libraries named with orvex_batch_library_sources() compile in batches too, each of one
# folder's sources (about 2.4 times less compiler time than one by one): a source added to a folder
# changes only that folder's batches. orvex_apply_unity_batches() runs once, after every target is
# defined; a change to a batched source runs the choice again.

option(ORVEX_UNITY "Compile the sources of tests, benchmarks and the large libraries in batches" ON)
# Unoptimised test code shares more in larger batches (sixteen: about a quarter less compiler time than
# eight, a fifth more memory); optimised code (libraries, benchmarks) gains nothing beyond eight.
set(ORVEX_UNITY_BATCH_SIZE 16 CACHE STRING "Sources in one batch of an unoptimised test program")
set(ORVEX_UNITY_OPTIMISED_BATCH_SIZE 8 CACHE STRING "Sources in one batch of a benchmark program or library folder")
find_package(Python3 COMPONENTS Interpreter)
set(_orvex_unity_dir "${CMAKE_CURRENT_LIST_DIR}")

# Marks a test or benchmark program for batching.
function(orvex_batch_sources target)
    set_property(GLOBAL APPEND PROPERTY ORVEX_BATCHED_TARGETS ${target})
endfunction()

# Marks libraries whose own sources compile in batches, folder by folder.
function(orvex_batch_library_sources)
    set_property(GLOBAL APPEND PROPERTY ORVEX_BATCHED_LIBRARIES ${ARGN})
endfunction()

function(orvex_apply_unity_batches)
    if(NOT ORVEX_UNITY OR NOT Python3_Interpreter_FOUND)
        return()
    endif()
    set(script "${_orvex_unity_dir}/unity_batches.py")
    # The tree's root: only its own sources are scanned (the script knows only its headers).
    get_filename_component(root "${_orvex_unity_dir}/.." ABSOLUTE)
    get_property(programs GLOBAL PROPERTY ORVEX_BATCHED_TARGETS)
    get_property(libraries GLOBAL PROPERTY ORVEX_BATCHED_LIBRARIES)
    set(watched "${script}")
    foreach(target IN LISTS programs libraries)
        if(NOT TARGET ${target})
            continue()
        endif()
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "INTERFACE_LIBRARY")
            continue()
        endif()
        set(mode)
        get_target_property(options ${target} COMPILE_OPTIONS)
        if(options AND "-O0" IN_LIST options)
            set(size ${ORVEX_UNITY_BATCH_SIZE})
        else()
            set(size ${ORVEX_UNITY_OPTIMISED_BATCH_SIZE})
        endif()
        if(target IN_LIST libraries)
            set(mode --by-folder)
        endif()
        get_target_property(sources ${target} SOURCES)
        get_target_property(source_dir ${target} SOURCE_DIR)
        set(candidates)
        foreach(source IN LISTS sources)
            if(source MATCHES "^\\$<" OR NOT source MATCHES "\\.(cpp|cc|cxx)$")
                continue()
            endif()
            get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${source_dir}")
            # Sources of the tree (of a program, only those under tests/ and benchmarks/); generated
            # ones are not there yet.
            if(NOT EXISTS "${path}" OR path MATCHES "^${CMAKE_BINARY_DIR}/" OR NOT path MATCHES "^${root}/")
                continue()
            endif()
            if(NOT mode AND NOT path MATCHES "/(tests|benchmarks)/")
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
        execute_process(COMMAND "${Python3_EXECUTABLE}" "${script}" ${mode} "${CMAKE_BINARY_DIR}/unity/${target}" batch
                                ${size} ${candidates}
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
        # A batch names its members by their path from the batch's folder: that way up to the tree's
        # root is mapped away, so that __FILE__ names a member from the root as when it compiles alone,
        # whether the compiler sees the batch's full path or (through the compiler cache) its path
        # from the build folder.
        if(batch_files)
            set(out_dir "${CMAKE_BINARY_DIR}/unity/${target}")
            file(RELATIVE_PATH up "${out_dir}" "${root}")
            string(REGEX REPLACE "/$" "" up "${up}")
            file(RELATIVE_PATH from_build "${CMAKE_BINARY_DIR}" "${out_dir}")
            set_property(SOURCE ${batch_files} TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS
                         $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>
                         "-ffile-prefix-map=${out_dir}/${up}/=" "-ffile-prefix-map=${from_build}/${up}/=")
        endif()
        list(APPEND watched ${members})
    endforeach()
    # A batched source that gains a clashing name must be moved out of its batch.
    set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${watched})
endfunction()
