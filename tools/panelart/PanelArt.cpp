#include "PanelArt.h"

#include <cstdint>

namespace Ondrel::Tools {
namespace {

constexpr int kReferenceWidth = 1800;

// xorshift32: small, fixed and the same everywhere, unlike std::rand or the
// distributions of <random>.
std::uint32_t NextNoise(std::uint32_t& state)
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

bool WritePng(const juce::Image& image, const juce::File& file, juce::String& error)
{
    file.deleteFile();
    juce::FileOutputStream out(file);
    juce::PNGImageFormat png;
    if (!out.openedOk() || !png.writeImageToStream(image, out)) {
        error = "cannot write " + file.getFullPathName();
        return false;
    }
    return true;
}

} // namespace

const std::vector<PanelArt::Resolution>& PanelArt::Resolutions()
{
    static const std::vector<Resolution> resolutions{{"60%", 1080, 675}, {"80%", 1440, 900}, {"100%", 1800, 1125}};
    return resolutions;
}

juce::Image PanelArt::DrawBackground(int width, int height, const juce::Image& grain)
{
    juce::Image image(juce::Image::RGB, width, height, true, juce::SoftwareImageType());
    juce::Graphics g(image);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float scale = w / kReferenceWidth;

    g.setGradientFill(juce::ColourGradient(juce::Colour(0xFF2C3036), 0.0f, 0.0f, juce::Colour(0xFF1B1D21), 0.0f, h, false));
    g.fillAll();

    // A soft light from the upper middle, darker corners: depth without any drawn detail.
    juce::ColourGradient light(juce::Colour(0x1AFFFFFF), w * 0.5f, h * 0.2f, juce::Colour(0x00FFFFFF), 0.0f, h, true);
    g.setGradientFill(light);
    g.fillAll();

    // The title strip along the top and a thin foot strip.
    const float header = 56.0f * scale;
    g.setColour(juce::Colour(0xFF16181B));
    g.fillRect(0.0f, 0.0f, w, header);
    g.setColour(juce::Colour(0xFF3A3F47));
    g.fillRect(0.0f, header, w, std::max(1.0f, 2.0f * scale));
    const float foot = 14.0f * scale;
    g.setColour(juce::Colour(0xFF15171A));
    g.fillRect(0.0f, h - foot, w, foot);

    // Screw heads in the four corners of the face plate.
    const float screw = 9.0f * scale;
    for (const float x : {18.0f * scale, w - 18.0f * scale - screw})
        for (const float y : {header + 14.0f * scale, h - foot - 14.0f * scale - screw}) {
            g.setGradientFill(juce::ColourGradient(juce::Colour(0xFF6A717C), x, y, juce::Colour(0xFF2A2E34), x + screw,
                                                   y + screw, false));
            g.fillEllipse(x, y, screw, screw);
            g.setColour(juce::Colour(0xFF1A1C20));
            g.drawLine(x + screw * 0.2f, y + screw * 0.5f, x + screw * 0.8f, y + screw * 0.5f, std::max(1.0f, scale));
        }
    // The grain over everything breaks up the gradients' banding.
    g.setTiledImageFill(grain, 0, 0, 0.6f);
    g.fillAll();
    return image;
}

juce::Image PanelArt::DrawGrain(int size)
{
    juce::Image image(juce::Image::ARGB, size, size, true, juce::SoftwareImageType());
    juce::Image::BitmapData pixels(image, juce::Image::BitmapData::writeOnly);
    std::uint32_t state = 0x9E3779B9u;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const std::uint32_t r = NextNoise(state);
            const bool light = (r & 1u) != 0;
            const auto alpha = static_cast<juce::uint8>((r >> 8) % 24u);
            pixels.setPixelColour(x, y, (light ? juce::Colours::white : juce::Colours::black).withAlpha(alpha));
        }
    return image;
}

bool PanelArt::WriteAll(const juce::File& root, juce::String& error)
{
    const juce::Image grain = DrawGrain(kGrainSize);
    for (const Resolution& resolution : Resolutions()) {
        const juce::File folder = root.getChildFile(resolution.folder);
        if (!folder.createDirectory()) {
            error = "cannot create " + folder.getFullPathName();
            return false;
        }
        if (!WritePng(DrawBackground(resolution.width, resolution.height, grain), folder.getChildFile(kBackgroundFile), error)
            || !WritePng(grain, folder.getChildFile(kGrainFile), error))
            return false;
    }
    return true;
}

} // namespace Ondrel::Tools
