# shellcheck shell=bash
# Sourced by the scripts that run CMake: the checkout's and the build folder's paths as CMake is to be
# given them. CMake takes spaces, + ( ) $, paired [ ] and any letter in a path, but no ; or \ (its lists
# split at ;), no " or # (its build rules) and no [ without its ] (a list then no longer splits): a
# checkout or build folder whose path holds one is reached through a link, without it, to the deepest
# folder that holds both (so that .. from the build folder still leads where CMake expects). The links
# live in the user's cache folder, one per such folder, named after its path.
#   orvex_cmake_folders SOURCE BUILD   sets cmake_source and cmake_build (absolute; the build folder is
#                                      made when missing), or fails saying why

# Whether CMake can take the path as it is.
orvex_cmake_takes() {
    local path="$1" depth=0 i
    case "$path" in *[\;\\\"#]* | *[[:cntrl:]]*) return 1 ;; esac
    for ((i = 0; i < ${#path}; i++)); do
        case "${path:i:1}" in
            "[") depth=$((depth + 1)) ;;
            "]") depth=$((depth - 1)); [ "$depth" -ge 0 ] || return 1 ;;
        esac
    done
    [ "$depth" -eq 0 ]
}

orvex_cmake_folders() {
    local source build common links link name
    source="$(cd "$1" && pwd)"
    mkdir -p "$2"
    build="$(cd "$2" && pwd)"
    # shellcheck disable=SC2034 # read by the scripts that source this file
    cmake_source="$source"
    cmake_build="$build"
    if orvex_cmake_takes "$source" && orvex_cmake_takes "$build"; then
        return 0
    fi
    common="$source"
    while [ "$build" != "$common" ] && [[ "$build" != "${common%/}/"* ]]; do
        common="$(dirname "$common")"
    done
    if ! orvex_cmake_takes "${source#"$common"}" || ! orvex_cmake_takes "${build#"$common"}"; then
        echo "CMake takes no ; \\ \" # or unpaired bracket in a path, and a link to $common (the deepest" \
             "folder holding both $source and $build) would still leave one below it: give a build folder" \
             "inside the checkout whose name holds none" >&2
        return 1
    fi
    links="${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/orvex/folders"
    if ! orvex_cmake_takes "$links"; then
        links="/tmp/orvex-folders-$(id -u)"
    fi
    mkdir -p "$links"
    name="$(printf '%s' "$common" | sha256sum | cut -c1-16)"
    link="$links/$name"
    if [ "$(readlink "$link" 2>/dev/null)" != "$common" ]; then
        # Made aside and renamed over: two builds starting at once never see a half-made link.
        ln -sfn "$common" "$link.$$"
        mv -Tf "$link.$$" "$link"
        echo "CMake cannot take the path $common: it builds through the link $link" >&2
    fi
    cmake_source="$link${source#"$common"}"
    cmake_build="$link${build#"$common"}"
}
