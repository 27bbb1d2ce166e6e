#pragma once

#include <juce_graphics/juce_graphics.h>

#include <string>
#include <vector>

namespace Ondrel::Tools {

// The images the instrument's panel draws on, drawn by the project at build time (nothing
// drawn is checked in): one background per GUI size and a tileable grain texture.
class PanelArt
{
public:
    struct Resolution
    {
        std::string folder; // the GUI size's resource folder name, e.g. "80%"
        int width;
        int height;
    };

    // The GUI sizes and their panel sizes, as the panel's layout table gives them in its
    // "resolution" rows; the last is the reference at scale 1.0. Empty (with a message) when
    // the table cannot be read or a row is malformed.
    static std::vector<Resolution> ReadResolutions(const juce::File& layoutTable, juce::String& error);

    static constexpr const char* kBackgroundFile = "background.png";
    static constexpr const char* kGrainFile = "grain.png";
    static constexpr int kGrainSize = 128;

    // Same pixels on every run: the noise comes from a fixed-seed generator.
    static juce::Image DrawGrain(int size);
    // The grain is laid over the whole background; by default the one DrawGrain gives.
    static juce::Image DrawBackground(int width, int height, const juce::Image& grain = DrawGrain(kGrainSize));

    // Writes every resolution's folder below root; false (with a message) on the first failure.
    static bool WriteAll(const juce::File& root, const std::vector<Resolution>& resolutions, juce::String& error);
};

} // namespace Ondrel::Tools
