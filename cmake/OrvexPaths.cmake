# Paths are data: the checkout and the build folder may lie in folders whose names hold spaces,
# + ( ) [ ] $ or any letter. These helpers find, compare and filter paths without reading a folder's
# name as a pattern (file(GLOB) takes [x] as a character class, MATCHES takes + ( ) $ as operators).
# CMake itself holds no path with ; or \ (its lists split there): scripts/build.sh reaches such a
# folder through a link.

# orvex_glob(<var> [RECURSE] [CONFIGURE_DEPENDS] [LIST_DIRECTORIES true|false] IN <folder> <pattern>...)
# The files (sorted) that match each pattern below folder; only the patterns' own * ? [ ] are wildcards,
# never characters of the folder's path.
function(orvex_glob var)
    cmake_parse_arguments(ARG "RECURSE;CONFIGURE_DEPENDS" "IN;LIST_DIRECTORIES" "" ${ARGN})
    if(NOT ARG_IN OR NOT ARG_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "orvex_glob(${var}): give IN <folder> and at least one pattern")
    endif()
    # A wildcard character of the folder's name as a class of its own: [[] [*] [?] match it alone.
    string(REPLACE "[" "[[]" literal "${ARG_IN}")
    string(REPLACE "*" "[*]" literal "${literal}")
    string(REPLACE "?" "[?]" literal "${literal}")
    set(expressions)
    foreach(pattern IN LISTS ARG_UNPARSED_ARGUMENTS)
        list(APPEND expressions "${literal}/${pattern}")
    endforeach()
    set(mode GLOB)
    if(ARG_RECURSE)
        set(mode GLOB_RECURSE)
    endif()
    set(options)
    if(DEFINED ARG_LIST_DIRECTORIES)
        list(APPEND options LIST_DIRECTORIES ${ARG_LIST_DIRECTORIES})
    endif()
    if(ARG_CONFIGURE_DEPENDS)
        list(APPEND options CONFIGURE_DEPENDS)
    endif()
    file(${mode} found ${options} ${expressions})
    set(${var} "${found}" PARENT_SCOPE)
endfunction()

# orvex_path_under(<out> <path> <folder>): TRUE when path lies inside folder (compared as text, component
# by component), else FALSE.
function(orvex_path_under out path folder)
    cmake_path(IS_PREFIX folder "${path}" NORMALIZE inside)
    if(inside AND NOT path STREQUAL folder)
        set(${out} TRUE PARENT_SCOPE)
    else()
        set(${out} FALSE PARENT_SCOPE)
    endif()
endfunction()

# orvex_filter_paths(<list-var> <folder> INCLUDE|EXCLUDE REGEX <pattern>)
# Keeps (INCLUDE) or drops (EXCLUDE) the paths of list-var whose part below folder matches pattern: the
# pattern reads a path from inside the tree ("^tests/(editor|midi)/"), never the folders above it. A path
# outside folder matches no pattern.
function(orvex_filter_paths list_var folder mode regex pattern)
    if(NOT mode MATCHES "^(INCLUDE|EXCLUDE)$" OR NOT regex STREQUAL "REGEX")
        message(FATAL_ERROR "orvex_filter_paths(${list_var}): give INCLUDE|EXCLUDE REGEX <pattern>")
    endif()
    set(kept)
    foreach(path IN LISTS ${list_var})
        set(matched FALSE)
        orvex_path_under(inside "${path}" "${folder}")
        if(inside)
            file(RELATIVE_PATH relative "${folder}" "${path}")
            if(relative MATCHES "${pattern}")
                set(matched TRUE)
            endif()
        endif()
        if((mode STREQUAL "INCLUDE" AND matched) OR (mode STREQUAL "EXCLUDE" AND NOT matched))
            list(APPEND kept "${path}")
        endif()
    endforeach()
    set(${list_var} "${kept}" PARENT_SCOPE)
endfunction()
