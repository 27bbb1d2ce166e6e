/*
 * Encodes an image as PNG into a newly created file.
 */
#include "ProbeImage.h"

#include <juce_graphics/juce_graphics.h>

#include <filesystem>

bool WritePngFile(const juce::Image& image, const std::string& path)
{
    juce::File file(std::filesystem::absolute(path).string());
    // A FileOutputStream appends to an existing file, so the old one goes first.
    file.deleteFile();
    juce::FileOutputStream out(file);
    juce::PNGImageFormat png;
    return image.isValid() && out.openedOk() && png.writeImageToStream(image, out);
}
