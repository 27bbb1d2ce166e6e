#pragma once

#include <string>
#include <string_view>

// Rows of the special-folder table (rows 1 and 2 exist and are empty).
enum class SpecialFolder : int {
    ProgramData = 0,
    Desktop = 3,
    Downloads = 4,
    Home = 5,
    Root = 6,
    Documents = 7,
};

// Free functions on '/'-separated path strings. Only GetSpecialFolder looks
// at the environment; none touches the file system.
namespace PathUtils {

// The path without trailing separators and its last component, without a
// trailing '/': "a/b/" gives "a", "/Applications" gives "".
std::string GetParentFolder(std::string_view path);
// Everything after the last '/'.
std::string GetFileName(std::string_view path);
// Without / only the last extension; a path whose last '.' is followed by a
// '/' (or that has none) has no extension and comes back unchanged.
std::string RemoveExtension(std::string_view path);
std::string GetExtension(std::string_view path);
// Without its trailing '/' and '\' characters.
std::string RemoveTrailingSeparators(std::string_view path);
// The part of path below folder, with its leading '/': "/a/b/c" below "/a"
// gives "/b/c"; empty when the path is not strictly below the folder.
std::string PartBelow(std::string_view path, std::string_view folder);
// With one '/' appended unless empty or already ending with '/'.
std::string WithTrailingSlash(std::string folder);
// "libfoo" gives "foo"; names not starting with "lib" stay as they are.
std::string RemoveLibPrefix(std::string_view name);
// A file name starting with a dot (not "." itself): the temporary files of atomic writes and a
// desktop's side files.
bool IsHiddenName(std::string_view name);

// The folder of table row index, with a leading '~' expanded from HOME;
// false (out untouched) for rows outside 0 to 7.
bool GetSpecialFolder(int index, std::string& out);
bool GetSpecialFolder(SpecialFolder folder, std::string& out);

} // namespace PathUtils

// Full path of the executable or shared library that holds this code.
std::string GetDyLibFullPath();
// Full path of the host process's executable; "" (with a message on standard error) on failure.
std::string GetHostFullPath();
// The host application's display name; "" where the platform has none.
std::string GetHostBundleName();
