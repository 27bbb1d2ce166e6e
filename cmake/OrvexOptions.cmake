# Compiler settings shared by every target.

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
    set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type" FORCE)
endif()

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
# The plug-in module and the engine library export only their entry points.
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_C_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

# Reference values in the engine tests need plain IEEE arithmetic.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")
add_compile_options(-ffp-contract=off -fno-fast-math)

# Sources are named relative to the checkout (and generated ones relative to the build folder) in
# __FILE__, assertions, exception texts and debug information: nothing built holds a path of the
# machine that built it, and a message reads the same from any checkout. The build folder's map comes
# last so that it wins where the build folder lies inside the checkout.
# The compiler cache hands the compiler a source's path relative to the build folder (CCACHE_BASEDIR
# below): that way up to the checkout is mapped away too, so that a cached build names sources alike.
add_compile_options("-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=" "-ffile-prefix-map=${CMAKE_BINARY_DIR}/=")
file(RELATIVE_PATH _orvex_up_to_source "${CMAKE_BINARY_DIR}" "${CMAKE_SOURCE_DIR}")
string(REGEX REPLACE "/$" "" _orvex_up_to_source "${_orvex_up_to_source}")
if(_orvex_up_to_source)
    add_compile_options("-ffile-prefix-map=${_orvex_up_to_source}/=")
endif()

# LLVM's linker where installed: about five times less CPU than the default one for a test program
# (a build links some 250 programs and libraries, each once more after any change to a library).
# Version 15 where it is (the compiler finds its ld.lld first in that folder): it packs relative
# relocations and marks the result for the C library's loader, which version 14 does not.
find_path(ORVEX_LLD_DIR ld.lld PATHS /usr/lib/llvm-15/bin NO_DEFAULT_PATH)
include(CheckLinkerFlag)
if(ORVEX_LLD_DIR)
    set(_orvex_lld -B${ORVEX_LLD_DIR}/ -fuse-ld=lld)
else()
    set(_orvex_lld -fuse-ld=lld)
endif()
check_linker_flag(CXX "${_orvex_lld}" ORVEX_LINKER_LLD)
if(ORVEX_LINKER_LLD)
    add_link_options(${_orvex_lld})
endif()

# Relative relocations packed (DT_RELR): the module's 186,000 pointers in vtables and tables cost the
# loader a few kilobytes of relocation data instead of 4.5 MB, which a process that loads the module
# otherwise keeps resident. Only where the linker marks them for the loader and the C library's loader
# applies them (glibc 2.36 on): the check runs a program whose pointer table is relocated that way.
include(CheckCSourceRuns)
set(CMAKE_REQUIRED_LINK_OPTIONS -Wl,-z,pack-relative-relocs)
if(ORVEX_LINKER_LLD)
    list(PREPEND CMAKE_REQUIRED_LINK_OPTIONS ${_orvex_lld})
endif()
check_c_source_runs([=[
static const char* const texts[] = {"packed", "relative", "relocations"};
int main(void) { return texts[0][0] == 'p' && texts[1][0] == 'r' && texts[2][2] == 'l' ? 0 : 1; }
]=] ORVEX_LINKER_RELR)
unset(CMAKE_REQUIRED_LINK_OPTIONS)
if(ORVEX_LINKER_RELR)
    add_link_options(-Wl,-z,pack-relative-relocs)
endif()

# Each function in a section of its own, so that the linker can place the functions a block runs
# side by side (orvex_hot_path_order).
add_compile_options(-ffunction-sections)

# Packs the functions listed in order_file (scripts/hot-path-order.sh writes it) together in the
# code of target: an instance woken for a block after a sleep finds its code in a few pages and
# lines instead of spread over the whole library. With another linker the order is left out.
function(orvex_hot_path_order target order_file)
    if(ORVEX_LINKER_LLD)
        orvex_link_file(${target} "-Wl,--symbol-ordering-file=" "${order_file}")
        target_link_options(${target} PRIVATE -Wl,--no-warn-symbol-ordering)
    endif()
endfunction()

# orvex_link_file(<target> <option> <file>): hands the linker a file of the tree as <option><path> (a
# version script, a symbol order), relinking when it changes. CMake escapes a $ in a link option once too
# often for Ninja (the shell then expands it), so the option never holds a folder's name: the file is
# copied into the build folder and named by its path from where the link runs.
function(orvex_link_file target option file)
    get_filename_component(name "${file}" NAME)
    set(copy "${CMAKE_CURRENT_BINARY_DIR}/link-files/${target}/${name}")
    configure_file("${file}" "${copy}" COPYONLY)
    # Ninja links in the top build folder, the Makefiles in the target's own.
    set(from "${CMAKE_CURRENT_BINARY_DIR}")
    if(CMAKE_GENERATOR MATCHES "Ninja")
        set(from "${CMAKE_BINARY_DIR}")
    endif()
    file(RELATIVE_PATH relative "${from}" "${copy}")
    target_link_options(${target} PRIVATE "${option}${relative}")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${copy}")
endfunction()

# A setting of the compiler cache as ccache reads it: ccache expands $NAME and ${NAME} in every setting
# and has no escape for a $ of a folder's name, so a $ is given as ${ORVEX_CCACHE_DOLLAR} (which holds "$").
function(orvex_ccache_setting out name value)
    string(FIND "${value}" "$" dollar)
    if(dollar LESS 0)
        set(${out} "${name}=${value}" PARENT_SCOPE)
    else()
        string(REPLACE "$" "\${ORVEX_CCACHE_DOLLAR}" value "${value}")
        set(${out} "${name}=${value}" "ORVEX_CCACHE_DOLLAR=$" PARENT_SCOPE)
    endif()
endfunction()

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    # JUCE expands __DATE__/__TIME__ (without time_macros one file always misses); the precompiled
    # headers are cached only with the pch_defines and include-file time sloppiness. The inode cache
    # hashes each precompiled header (hundreds of MB) once, not once per compile.
    # Paths relative to the source root let several checkouts of the tree share one cache.
    orvex_ccache_setting(_orvex_ccache_basedir CCACHE_BASEDIR "${CMAKE_SOURCE_DIR}")
    set(_orvex_launcher "${CMAKE_COMMAND}" -E env CCACHE_INODECACHE=true CCACHE_SLOPPINESS=time_macros,pch_defines,include_file_mtime,include_file_ctime
        ${_orvex_ccache_basedir} CCACHE_NOHASHDIR=true "${CCACHE_PROGRAM}")
    set(CMAKE_C_COMPILER_LAUNCHER ${_orvex_launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${_orvex_launcher})
endif()

set(ORVEX_SANITIZE "" CACHE STRING "Sanitizer build: address, thread, undefined or address,undefined")
if(ORVEX_SANITIZE)
    if(NOT ORVEX_SANITIZE MATCHES "^(address|thread|undefined|address,undefined)$")
        message(FATAL_ERROR "ORVEX_SANITIZE must be address, thread, undefined or address,undefined")
    endif()
    set(_orvex_sanitizers "${ORVEX_SANITIZE}")
    # GCC leaves a float converted out of an integer's range out of "undefined".
    if(ORVEX_SANITIZE MATCHES "undefined")
        string(APPEND _orvex_sanitizers ",float-cast-overflow")
    endif()
    add_compile_options(-fsanitize=${_orvex_sanitizers} -fno-omit-frame-pointer -g)
    add_link_options(-fsanitize=${_orvex_sanitizers})
endif()

add_compile_options(-Wall -Wextra -Wno-unused-parameter)

# GCC collects its own garbage once a unit has allocated ggc-min-heapsize (an eighth of the memory, at most
# 128 MB): a large unit of this project collects again and again, a tenth of its compile time. Where the
# machine has memory to spare for each core, the collector starts later (an eighth of the memory per core,
# at most 1 GB; a unit then holds up to a third more memory).
cmake_host_system_information(RESULT _orvex_memory_mib QUERY TOTAL_PHYSICAL_MEMORY)
# The cores this build may run on (nproc heeds the process's affinity; CMake counts the machine's).
execute_process(COMMAND nproc OUTPUT_VARIABLE _orvex_cores OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
                RESULT_VARIABLE _orvex_nproc_failed)
if(_orvex_nproc_failed OR NOT _orvex_cores MATCHES "^[1-9][0-9]*$")
    cmake_host_system_information(RESULT _orvex_cores QUERY NUMBER_OF_LOGICAL_CORES)
endif()
# The figure is chosen at the first configure and kept in the cache: a later configure under another
# affinity (taskset, a script pinned to fewer cores) would change every compile command, and with it
# rebuild the whole tree and miss the compiler cache.
if(NOT DEFINED ORVEX_GCC_GC_HEAP_KIB)
    set(_orvex_gc_heap_kib 0)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND _orvex_memory_mib GREATER 0 AND _orvex_cores GREATER 0)
        math(EXPR _orvex_gc_heap_kib "${_orvex_memory_mib} * 1024 / (8 * ${_orvex_cores})")
        if(_orvex_gc_heap_kib GREATER 1048576)
            set(_orvex_gc_heap_kib 1048576)
        endif()
    endif()
    set(ORVEX_GCC_GC_HEAP_KIB "${_orvex_gc_heap_kib}" CACHE STRING
        "GCC's ggc-min-heapsize in KiB (0 or at most 131072: GCC's own choice)")
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND ORVEX_GCC_GC_HEAP_KIB GREATER 131072)
    add_compile_options($<$<COMPILE_LANGUAGE:CXX>:--param=ggc-min-heapsize=${ORVEX_GCC_GC_HEAP_KIB}>)
endif()
