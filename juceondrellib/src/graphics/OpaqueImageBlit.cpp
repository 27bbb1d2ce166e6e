/*
 * Copies an RGB image row by row into the software renderer's target, bypassing its normal image
 * drawing. Each condition that a plain copy needs is tested before the first write, so a false
 * result means that nothing was drawn and the caller still has to draw the image. True means that
 * the part inside the clip is in place.
 */
#include "graphics/OpaqueImageBlit.h"

#include <juce_graphics/juce_graphics.h>

#include <cstring>

namespace Ondrel::JuceOndrelLib {

namespace {
using SavedState = juce::RenderingHelpers::SoftwareRendererSavedState;
using RectangleListRegion = juce::RenderingHelpers::ClipRegions<SavedState>::RectangleListRegion;

// The renderer keeps its current state in a protected stack; a member pointer taken
// through a derived class reads it without changing the renderer.
struct RendererState : juce::LowLevelGraphicsSoftwareRenderer {
    static SavedState& Of(juce::LowLevelGraphicsSoftwareRenderer& renderer)
    {
        return *(renderer.*(&RendererState::stack));
    }
};
} // namespace

bool BlitOpaqueImage(juce::Graphics& g, const juce::Image& image, int x, int y)
{
    if (image.getFormat() != juce::Image::RGB)
        return false;
    auto* renderer = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*>(&g.getInternalContext());
    if (renderer == nullptr)
        return false;
    SavedState& state = RendererState::Of(*renderer);
    // A row copy can neither scale, blend nor convert, so it needs a pure translation, full
    // opacity and an RGB target. The offset used below is meaningful only for a pure translation.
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
    // Equal formats may still differ in bytes per pixel, which would shift the colours along a
    // copied row.
    if (source.pixelStride != target.pixelStride)
        return false;
    if (source.data == target.data)
        return placed.getPosition().isOrigin(); // already in place; elsewhere it overlaps itself
    for (const juce::Rectangle<int>& r : clip->clip) {
        // Cutting to the clip, the image and the target keeps both pointers in range. With the
        // image placed at x = 5 and a clip starting at 10, reading starts at source column 5.
        const juce::Rectangle<int> area = r.getIntersection(placed).getIntersection(state.image.getBounds());
        if (area.isEmpty())
            continue;
        const auto bytes = static_cast<size_t>(area.getWidth() * target.pixelStride);
        for (int row = area.getY(); row < area.getBottom(); ++row)
            std::memcpy(target.getPixelPointer(area.getX(), row),
                        source.getPixelPointer(area.getX() - placed.getX(), row - placed.getY()), bytes);
    }
    return true;
}

} // namespace Ondrel::JuceOndrelLib
