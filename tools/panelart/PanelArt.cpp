/*
 * Turns the layout table's resolution rows into a background and a grain image per GUI size.
 * ReadResolutions yields the sizes; WriteAll draws the grain once, lays it over a background for
 * each size and saves both in that size's folder. Lengths in the background are given for the
 * reference width and scaled with the actual one, so the sizes look alike. Failures come back as a
 * message in the caller's string beside an empty or false result.
 */
#include "PanelArt.h"

#include <cstdint>

namespace Ondrel::Tools {
namespace {

// The width at which the pixel figures hold unscaled; at 1080 the scale is 0.6 and the 56-pixel
// header becomes 33.6.
constexpr int kReferenceWidth = 1800;

// xorshift32: small, fixed and the same everywhere, unlike std::rand or the
// distributions of <random>.
std::uint32_t NextNoise(std::uint32_t& state)
{
    // The state must start nonzero: shifts and xors of zero give zero for ever.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

bool WritePng(const juce::Image& image, const juce::File& file, juce::String& error)
{
    // FileOutputStream continues at the end of an existing file, so an old image would stay in
    // front of the new one.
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

std::vector<PanelArt::Resolution> PanelArt::ReadResolutions(const juce::File& layoutTable, juce::String& error)
{
    // Columns: row, module, name, widget, x, y, w, h, ...
    constexpr int kName = 2, kWidth = 6, kHeight = 7;
    std::vector<Resolution> resolutions;
    if (!layoutTable.existsAsFile()) {
        error = "cannot read " + layoutTable.getFullPathName();
        return {};
    }
    juce::StringArray lines;
    layoutTable.readLines(lines);
    for (int number = 0; number < lines.size(); ++number) {
        // The tab belongs to the test, so the first cell must be exactly "resolution"; comments
        // and other rows are passed over.
        if (!lines[number].startsWith("resolution\t"))
            continue;
        const juce::StringArray cells = juce::StringArray::fromTokens(lines[number], "\t", "");
        // A size of one to five digits: no panel is wider than that, and the image stays drawable.
        const auto size = [&cells](int column) {
            // Anything unusable yields 0, which the check below refuses: "-900" has a sign,
            // "99999999" is too long. Five digits also keep the conversion within int.
            const juce::String& text = cells[column];
            return text.isNotEmpty() && text.length() <= 5 && text.containsOnly("0123456789") ? text.getIntValue() : 0;
        };
        // Height is cell 7, so a row needs at least 8 cells.
        const int width = cells.size() > kHeight ? size(kWidth) : 0;
        const int height = cells.size() > kHeight ? size(kHeight) : 0;
        if (width <= 0 || height <= 0 || cells[kName].isEmpty()) {
            error = layoutTable.getFileName() + ":" + juce::String(number + 1) + ": a resolution names its folder and "
                    "gives a width and height";
            // One bad row discards the rows already read, so a partial set is never drawn.
            return {};
        }
        resolutions.push_back({cells[kName].toStdString(), width, height});
    }
    if (resolutions.empty())
        error = layoutTable.getFileName() + ": no resolution row";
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
    // The gradient is radial: its second point sets the radius, so the white has faded out
    // completely at the bottom corners.
    g.setGradientFill(light);
    g.fillAll();

    // The title strip along the top and a thin foot strip.
    const float header = 56.0f * scale;
    g.setColour(juce::Colour(0xFF16181B));
    g.fillRect(0.0f, 0.0f, w, header);
    g.setColour(juce::Colour(0xFF3A3F47));
    // Kept at one pixel or more, so the line does not fade at small sizes.
    g.fillRect(0.0f, header, w, std::max(1.0f, 2.0f * scale));
    const float foot = 14.0f * scale;
    g.setColour(juce::Colour(0xFF15171A));
    g.fillRect(0.0f, h - foot, w, foot);

    // Screw heads in the four corners of the face plate.
    const float screw = 9.0f * scale;
    // x and y are a head's left and top edges, so its own size is subtracted at the right and
    // bottom to keep the margins equal.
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
            // Bit 0 chooses white or black and the bits from 8 up the strength, so the two are
            // taken from different bits. Alpha stays within 0 to 23 of 255.
            const auto alpha = static_cast<juce::uint8>((r >> 8) % 24u);
            pixels.setPixelColour(x, y, (light ? juce::Colours::white : juce::Colours::black).withAlpha(alpha));
        }
    return image;
}

bool PanelArt::WriteAll(const juce::File& root, const std::vector<Resolution>& resolutions, juce::String& error)
{
    const juce::Image grain = DrawGrain(kGrainSize);
    for (const Resolution& resolution : resolutions) {
        const juce::File folder = root.getChildFile(resolution.folder);
        // An existing folder counts as success, so a repeated run replaces the images in place.
        if (!folder.createDirectory()) {
            error = "cannot create " + folder.getFullPathName();
            return false;
        }
        // The first failure ends the run; images written before it stay on disk.
        if (!WritePng(DrawBackground(resolution.width, resolution.height, grain), folder.getChildFile(kBackgroundFile), error)
            || !WritePng(grain, folder.getChildFile(kGrainFile), error))
            return false;
    }
    return true;
}

} // namespace Ondrel::Tools
