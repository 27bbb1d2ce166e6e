#include "PathUtils.h"

#include "LinuxPlatform.h"
#include "text/StringUtils.h"

#include <cstdlib>
#include <iostream>

namespace PathUtils {

namespace {

// The position of the last '.' that belongs to the last component, or npos.
size_t ExtensionDot(std::string_view path)
{
    const size_t dot = path.rfind('.');
    if (dot == std::string_view::npos)
        return dot;
    const size_t slash = path.rfind('/');
    if (slash != std::string_view::npos && slash > dot)
        return std::string_view::npos;
    return dot;
}

std::string ExpandHome(std::string text)
{
    if (!text.empty() && text[0] == '~') {
        if (const char* home = std::getenv("HOME"))
            text.replace(0, 1, home);
    }
    return text;
}

} // namespace

std::string RemoveTrailingSeparators(std::string_view path)
{
    const size_t lastKept = path.find_last_not_of("/\\");
    return std::string(lastKept == std::string_view::npos ? std::string_view() : path.substr(0, lastKept + 1));
}

std::string PartBelow(std::string_view path, std::string_view folder)
{
    if (folder.empty() || path.size() <= folder.size() + 1 || path.compare(0, folder.size(), folder) != 0 ||
        path[folder.size()] != '/')
        return {};
    return std::string(path.substr(folder.size()));
}

std::string WithTrailingSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

std::string GetParentFolder(std::string_view fullPath)
{
    const std::string path = RemoveTrailingSeparators(fullPath);
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return {};
    return path.substr(0, slash);
}

std::string GetFileName(std::string_view path)
{
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string RemoveExtension(std::string_view path)
{
    const size_t dot = ExtensionDot(path);
    return std::string(dot == std::string_view::npos ? path : path.substr(0, dot));
}

std::string GetExtension(std::string_view path)
{
    const size_t dot = ExtensionDot(path);
    return std::string(dot == std::string_view::npos ? path : path.substr(dot));
}

bool IsHiddenName(std::string_view name)
{
    return name.size() >= 2 && name[0] == '.';
}

std::string RemoveLibPrefix(std::string_view name)
{
    return std::string(name.substr(0, 3) == "lib" ? name.substr(3) : name);
}

bool GetSpecialFolder(int index, std::string& out)
{
    switch (index) {
    case static_cast<int>(SpecialFolder::ProgramData):
        out = Ondrel::LinuxPlatform::ProgramDataFolder();
        return true;
    case 1:
    case 2:
        out.clear();
        return true;
    case static_cast<int>(SpecialFolder::Desktop):
        out = Ondrel::LinuxPlatform::DesktopFolder();
        return true;
    case static_cast<int>(SpecialFolder::Downloads):
        out = ExpandHome("~/Downloads/");
        return true;
    case static_cast<int>(SpecialFolder::Home):
        out = ExpandHome("~/");
        return true;
    case static_cast<int>(SpecialFolder::Root):
        out = "/";
        return true;
    case static_cast<int>(SpecialFolder::Documents):
        out = ExpandHome("~/Documents/");
        return true;
    default:
        return false;
    }
}

bool GetSpecialFolder(SpecialFolder folder, std::string& out)
{
    return GetSpecialFolder(static_cast<int>(folder), out);
}

} // namespace PathUtils

std::string GetDyLibFullPath()
{
    const std::string path =
        Ondrel::LinuxPlatform::ModulePathContaining(reinterpret_cast<const void*>(&GetDyLibFullPath));
    return StringUtils::ReplaceAll(path, "/./", "/");
}

std::string GetHostFullPath()
{
    std::string path = Ondrel::LinuxPlatform::ExecutablePath();
    if (path.empty())
        std::cerr << "GetHostFullPath failed" << '\n';
    return path;
}

std::string GetHostBundleName()
{
    return Ondrel::LinuxPlatform::HostBundleName();
}
