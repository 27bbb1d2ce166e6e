#pragma once

#include <string>

namespace juce {
class Image;
}

// Writes the image as PNG (replacing the file); false when it cannot.
bool WritePngFile(const juce::Image& image, const std::string& path);
