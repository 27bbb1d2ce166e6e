#pragma once

#include <juce_core/juce_core.h>

#include <filesystem>
#include <string>
#include <string_view>

// Path texts of the image manager.
namespace Ondrel::JuceOndrelLib::ImagePaths {

// Absolute in the manager's sense: begins with "/" or "~".
inline bool IsAbsolute(std::string_view path)
{
    return !path.empty() && (path.front() == '/' || path.front() == '~');
}

// Any file-system object; errors count as absent.
inline bool Exists(const std::string& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::exists(path, error);
}

// The extension with its dot, or "" when the last element has none.
inline std::string Extension(std::string_view path)
{
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return {};
    return std::string(path.substr(dot));
}

inline std::string WithoutExtension(std::string_view path)
{
    return std::string(path.substr(0, path.size() - Extension(path).size()));
}

// The frame file of a numbered series: "knob.png", 3 gives "knob3.png".
inline std::string NumberedFrame(std::string_view path, long long index)
{
    return WithoutExtension(path) + std::to_string(index) + Extension(path);
}

// "x.png]" and "x.png[3]" end with "]"; a "[" before it marks a frame index.
inline std::string WithoutFrameIndex(const std::string& path)
{
    if (!path.empty() && path.back() == ']') {
        const size_t open = path.rfind('[');
        if (open != std::string::npos)
            return path.substr(0, open);
    }
    return path;
}

inline juce::File ToFile(const std::string& path)
{
    const juce::String text = juce::String::fromUTF8(path.data(), static_cast<int>(path.size()));
    if (IsAbsolute(path))
        return juce::File(text);
    return juce::File::getCurrentWorkingDirectory().getChildFile(text);
}

} // namespace Ondrel::JuceOndrelLib::ImagePaths
