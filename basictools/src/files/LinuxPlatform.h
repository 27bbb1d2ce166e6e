#pragma once

#include <string>
#include <string_view>

// Everything the foundation asks of the operating system about where the
// program and its data live, answered for Linux in this one place.
//
// Installed layout: the plug-in bundle is "Orvex V3.vst3/Contents/x86_64-linux/Orvex V3.so"
// with its resources in "Orvex V3.vst3/Contents/Resources/"; companion
// libraries end with ".so", except the sound engine, which the bundle carries;
// there are no loadable bundles besides plain shared objects.
namespace Ondrel::LinuxPlatform {

// The bundle folder that holds the plug-in binary, relative to the bundle.
inline constexpr std::string_view kBundleBinaryFolder = "Contents/x86_64-linux";
inline constexpr std::string_view kSharedLibrarySuffix = ".so";
// The sound engine is a shared object too, named so that hosts' scanners, which try every file with
// a library's name anywhere in a bundle, pass it by; the plug-in opens it by its full path.
inline constexpr std::string_view kEngineLibrarySuffix = ".engine";

// Environment variable that overrides the program-data folder (installers,
// portable set-ups and tests point it at a folder of their own).
inline constexpr const char* kDataFolderVariable = "ORVEX_DATA_DIR";

// Full path of the running process's executable (/proc/self/exe); "" on failure.
std::string ExecutablePath();

// Absolute path of the loaded executable or shared library whose code holds
// address; "" when the loader cannot tell.
std::string ModulePathContaining(const void* address);

// The program-data folder, ending with "/": $ORVEX_DATA_DIR when set, else
// $XDG_DATA_HOME, else $HOME/.local/share, else /usr/local/share.
std::string ProgramDataFolder();

// The desktop folder, ending with "/": $HOME/Desktop/ when it exists, else
// $HOME/; "~/Desktop/" when HOME is not set.
std::string DesktopFolder();

// The host application's display name: Linux programs carry none, so "".
std::string HostBundleName();

} // namespace Ondrel::LinuxPlatform
