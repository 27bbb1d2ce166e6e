#pragma once

#include "../../basictools/tests/TemporaryFolder.h"

#include <juce_graphics/juce_graphics.h>

#include <string>
#include <vector>

// The DejaVu fonts that GUI tests pin JUCE to, so that rendered text is repeatable.
inline constexpr const char* kDejaVuFolder = "/usr/share/fonts/truetype/dejavu";
inline constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A resource folder of its own, registered as the current resources folder
// for as long as it lives; the resource search starts afresh without it.
class ResourceFolderFixture {
public:
    ResourceFolderFixture();
    ~ResourceFolderFixture();
    ResourceFolderFixture(const ResourceFolderFixture&) = delete;
    ResourceFolderFixture& operator=(const ResourceFolderFixture&) = delete;

    // The folder, ending with "/".
    std::string Path() const { return mFolder.Path() + "/"; }
    std::string Write(const std::string& relativePath, const std::string& content) const
    {
        return mFolder.WriteFile(relativePath, content);
    }
    // A copy of a file from elsewhere under relativePath.
    std::string Copy(const std::string& source, const std::string& relativePath) const;

private:
    TemporaryFolder mFolder;
};

// Encoded images for fixtures.
std::string EncodePng(const juce::Image& image);
std::string EncodePng(int width, int height, juce::Colour colour);
std::string EncodeJpeg(int width, int height, juce::Colour colour);
// An ".astr" strip holding the encoded frames (bytes 4-7 zero).
std::string EncodeStrip(int frameWidth, int frameHeight, const std::vector<std::string>& frames);
