#include "OpaqueImageBlit.h"

#include "SoftwareRendererAccess.h"

#include <algorithm>
#include <cstring>

namespace Ondrel::JuceOndrelLib {

namespace {
using RectangleListRegion = juce::RenderingHelpers::ClipRegions<SoftwareRendererState>::RectangleListRegion;

// glibc copies blocks from 2 KiB on with `rep movsb`, which on AMD Zen processors runs
// about ten times slower when source and target differ in alignment (a 1280 x 800 RGB
// frame: 1.1-1.6 ms instead of 0.13 ms); pieces below that size take the vector loop.
void CopyRow(juce::uint8* target, const juce::uint8* source, size_t bytes)
{
    constexpr size_t piece = 1536;
    for (size_t done = 0; done < bytes; done += piece)
        std::memcpy(target + done, source + done, std::min(piece, bytes - done));
}
} // namespace

bool BlitOpaqueImage(juce::Graphics& g, const juce::Image& image, int x, int y)
{
    if (image.getFormat() != juce::Image::RGB)
        return false;
    SoftwareRendererState* current = SoftwareStateOf(g);
    if (current == nullptr)
        return false;
    SoftwareRendererState& state = *current;
    if (!state.transform.isOnlyTranslated || state.fillType.colour.getAlpha() != 0xff ||
        state.image.getFormat() != juce::Image::RGB || state.clip == nullptr)
        return false;
    const auto* clip = dynamic_cast<const RectangleListRegion*>(state.clip.get());
    if (clip == nullptr)
        return false;

    const juce::Rectangle<int> placed = juce::Rectangle<int>(x, y, image.getWidth(), image.getHeight()) +
                                        state.transform.offset;
    const juce::Image::BitmapData source(image, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData target(state.image, juce::Image::BitmapData::readWrite);
    if (source.pixelStride != target.pixelStride)
        return false;
    if (source.data == target.data)
        return placed.getPosition().isOrigin(); // already in place; elsewhere it overlaps itself
    for (const juce::Rectangle<int>& r : clip->clip) {
        const juce::Rectangle<int> area = r.getIntersection(placed).getIntersection(state.image.getBounds());
        if (area.isEmpty())
            continue;
        const auto bytes = static_cast<size_t>(area.getWidth() * target.pixelStride);
        for (int row = area.getY(); row < area.getBottom(); ++row)
            CopyRow(target.getPixelPointer(area.getX(), row),
                    source.getPixelPointer(area.getX() - placed.getX(), row - placed.getY()), bytes);
    }
    return true;
}

} // namespace Ondrel::JuceOndrelLib
