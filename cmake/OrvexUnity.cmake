# Test and benchmark programs compile their sources in batches of up to ORVEX_UNITY_BATCH_SIZE, one
# unit each: the headers and templates the sources share are then compiled once a batch instead of
# once a source. cmake/unity_batches.py chooses the batches so that no source can change what
# another means (same names, using-directives, macros); what it cannot batch safely compiles alone.
# The large libraries named with orvex_batch_library_sources() compile in batches too, each of one
# folder's sources (about 2.4 times less compiler time than one by one), a folder with fewer sources
# than a batch holds joined with its parent folder's (the many small rooms of the GUI library would
# otherwise compile in batches of two or three, each paying for the shared headers again): a source
# added to a folder changes only the batches of its group. orvex_apply_unity_batches() runs once, after every target is
# defined; a change to a batched source runs the choice again.

option(ORVEX_UNITY "Compile the sources of tests, benchmarks and the large libraries in batches" ON)
# Unoptimised test code shares more in larger batches (sixteen: about a quarter less compiler time than
# eight, a fifth more memory). Optimised code (libraries, benchmarks) shares little beyond eight, but
# every unit of the GUI side pays about a second for JUCE's precompiled header (its template
# instantiations are redone in each unit) and the shared headers of its room: twenty-four, with the
# small folders joined to their parents', makes the three libraries' 245 units about 100.
set(ORVEX_UNITY_BATCH_SIZE 16 CACHE STRING "Sources in one batch of an unoptimised test program")
set(ORVEX_UNITY_OPTIMISED_BATCH_SIZE 24 CACHE STRING "Sources in one batch of a benchmark program or library folder")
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

# Applies one job's batches (its OUT_DIR/batches.txt) to target: the batch files replace their members
# in the target's sources; a batch of sources with settings of their own (with_settings) takes them.
# Each line of the report holds its fields separated by tabs ("BATCH-FILE<TAB>MEMBER" or
# "alone<TAB>MEMBER<TAB>WHY"): paths may hold spaces.
function(_orvex_apply_batches target out_dir with_settings)
    set(batch_files)
    set(members)
    if(EXISTS "${out_dir}/batches.txt")
        file(STRINGS "${out_dir}/batches.txt" lines ENCODING UTF-8)
        foreach(line IN LISTS lines)
            string(FIND "${line}" "\t" at)
            if(at LESS 1)
                continue()
            endif()
            string(SUBSTRING "${line}" 0 ${at} batch)
            if(batch STREQUAL "alone")
                continue()
            endif()
            math(EXPR at "${at} + 1")
            string(SUBSTRING "${line}" ${at} -1 member)
            list(APPEND batch_files "${batch}")
            list(APPEND members "${member}")
        endforeach()
        list(REMOVE_DUPLICATES batch_files)
    endif()
    if(NOT batch_files)
        return()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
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
    get_filename_component(root "${_orvex_unity_dir}/.." ABSOLUTE)
    file(RELATIVE_PATH up "${out_dir}" "${root}")
    string(REGEX REPLACE "/$" "" up "${up}")
    file(RELATIVE_PATH from_build "${CMAKE_BINARY_DIR}" "${out_dir}")
    set_property(SOURCE ${batch_files} TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS
                 $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>
                 "-ffile-prefix-map=${out_dir}/${up}/=" "-ffile-prefix-map=${from_build}/${up}/=")
    if(with_settings)
        list(GET members 0 first)
        foreach(property COMPILE_DEFINITIONS COMPILE_OPTIONS COMPILE_FLAGS INCLUDE_DIRECTORIES)
            get_source_file_property(value "${first}" TARGET_DIRECTORY ${target} ${property})
            if(value)
                set_property(SOURCE ${batch_files} TARGET_DIRECTORY ${target} APPEND PROPERTY ${property} ${value})
            endif()
        endforeach()
    endif()
    set_property(GLOBAL APPEND PROPERTY _ORVEX_BATCHED_MEMBERS ${members})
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
    # Every target's batches are chosen in one run of the script (one scan of the tree and its headers):
    # one job a line in a list file, then each job's report applied to its target.
    set(job_text)
    # One entry a job in each of three lists: its target, its folder and whether it has settings of its own.
    set(job_targets)
    set(job_dirs)
    set(job_settings)
    foreach(target IN LISTS programs libraries)
        if(NOT TARGET ${target})
            continue()
        endif()
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "INTERFACE_LIBRARY")
            continue()
        endif()
        set(mode all)
        get_target_property(options ${target} COMPILE_OPTIONS)
        if(options AND "-O0" IN_LIST options)
            set(size ${ORVEX_UNITY_BATCH_SIZE})
        else()
            set(size ${ORVEX_UNITY_OPTIMISED_BATCH_SIZE})
        endif()
        if(target IN_LIST libraries)
            set(mode folder)
        endif()
        get_target_property(sources ${target} SOURCES)
        get_target_property(source_dir ${target} SOURCE_DIR)
        # Sources with settings of their own (an include folder, a definition, an option) batch among
        # those with the same settings only, each such set in a folder of its own; the batch gets them.
        set(candidates)
        set(sets)
        foreach(source IN LISTS sources)
            if(source MATCHES "^\\$<" OR NOT source MATCHES "\\.(cpp|cc|cxx)$")
                continue()
            endif()
            get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${source_dir}")
            # Sources of the tree (of a program, only those under tests/ and benchmarks/); generated
            # ones are not there yet. Paths compare as text, never as patterns.
            orvex_path_under(generated "${path}" "${CMAKE_BINARY_DIR}")
            orvex_path_under(own_tree "${path}" "${root}")
            if(NOT EXISTS "${path}" OR generated OR NOT own_tree)
                continue()
            endif()
            file(RELATIVE_PATH from_root "${root}" "${path}")
            if(mode STREQUAL "all" AND NOT from_root MATCHES "(^|/)(tests|benchmarks)/")
                continue()
            endif()
            get_source_file_property(skip "${path}" TARGET_DIRECTORY ${target} SKIP_PRECOMPILE_HEADERS)
            if(skip)
                continue()
            endif()
            set(own)
            foreach(property COMPILE_DEFINITIONS COMPILE_OPTIONS COMPILE_FLAGS INCLUDE_DIRECTORIES)
                get_source_file_property(value "${path}" TARGET_DIRECTORY ${target} ${property})
                if(value)
                    string(REPLACE ";" "," value "${value}")
                    string(APPEND own "${property}=${value}|")
                endif()
            endforeach()
            if(NOT own)
                list(APPEND candidates "${path}")
                continue()
            endif()
            # A setting with a generator expression has no value yet: such a source compiles alone.
            if(own MATCHES "\\$<")
                continue()
            endif()
            list(FIND sets "${own}" index)
            if(index LESS 0)
                list(LENGTH sets index)
                list(APPEND sets "${own}")
            endif()
            list(APPEND own_${index} "${path}")
        endforeach()
        set(out_dir "${CMAKE_BINARY_DIR}/unity/${target}")
        if(candidates)
            list(JOIN candidates "\t" line)
            string(APPEND job_text "${mode}\t${out_dir}\tbatch\t${size}\t${line}\n")
            list(APPEND job_targets ${target})
            list(APPEND job_dirs "${out_dir}")
            list(APPEND job_settings FALSE)
        endif()
        list(LENGTH sets count)
        if(count GREATER 0)
            math(EXPR last "${count} - 1")
            foreach(index RANGE ${last})
                list(LENGTH own_${index} many)
                if(many GREATER 1)
                    list(JOIN own_${index} "\t" line)
                    string(APPEND job_text "${mode}\t${out_dir}/own_${index}\tbatch\t${size}\t${line}\n")
                    list(APPEND job_targets ${target})
                    list(APPEND job_dirs "${out_dir}/own_${index}")
                    list(APPEND job_settings TRUE)
                endif()
                unset(own_${index})
            endforeach()
        endif()
    endforeach()
    if(NOT job_targets)
        return()
    endif()
    set(list_file "${CMAKE_BINARY_DIR}/unity/jobs.txt")
    file(WRITE "${list_file}" "${job_text}")
    execute_process(COMMAND "${Python3_EXECUTABLE}" "${script}" --jobs "${list_file}"
                    ERROR_VARIABLE errors RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "unity batches: ${errors}")
    endif()
    set_property(GLOBAL PROPERTY _ORVEX_BATCHED_MEMBERS)
    list(LENGTH job_targets count)
    math(EXPR last "${count} - 1")
    foreach(index RANGE ${last})
        list(GET job_targets ${index} target)
        list(GET job_dirs ${index} out_dir)
        list(GET job_settings ${index} with_settings)
        _orvex_apply_batches(${target} "${out_dir}" "${with_settings}")
    endforeach()
    # A batched source that gains a clashing name must be moved out of its batch.
    get_property(watched GLOBAL PROPERTY _ORVEX_BATCHED_MEMBERS)
    set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${script}" ${watched})
endfunction()
