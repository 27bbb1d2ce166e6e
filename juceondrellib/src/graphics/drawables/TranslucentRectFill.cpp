#include "TranslucentRectFill.h"

#include "SoftwareRendererAccess.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Ondrel::JuceOndrelLib {

namespace {

using juce::uint8;
using RectangleListRegion = juce::RenderingHelpers::ClipRegions<SoftwareRendererState>::RectangleListRegion;

// The renderer's blend of a premultiplied colour, byte by byte:
// min (255, colour + ((target * (256 - colour alpha)) >> 8)). An opaque colour gives
// the colour itself, as the renderer's plain copy does.
class RowBlender {
public:
    RowBlender(const juce::PixelARGB& colour, int pixelStride) : mStride(pixelStride), mKeep(0x100 - colour.getAlpha())
    {
        if (pixelStride == 4) {
            std::memcpy(mColour, &colour, 4);
        } else {
            juce::PixelRGB rgb;
            rgb.set(colour);
            std::memcpy(mColour, &rgb, 3);
        }
#if defined(__SSE2__)
        // Per phase (the channel a byte offset starts at): eight channel values in 16-bit lanes.
        for (int phase = 0; phase < mStride; ++phase) {
            alignas(16) juce::uint16 lanes[8];
            for (int i = 0; i < 8; ++i)
                lanes[i] = mColour[(phase + i) % mStride];
            mLanes[phase] = _mm_load_si128(reinterpret_cast<const __m128i*>(lanes));
            mHighPhase[phase] = (phase + 8) % mStride;
        }
#endif
    }

    void Blend(uint8* row, int pixels) const
    {
        const int bytes = pixels * mStride;
        int at = 0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        const __m128i keep = _mm_set1_epi16(static_cast<short>(mKeep));
        // Sixteen bytes move the channel phase on by 16 mod stride; no division in the loop.
        const int advance = 16 % mStride;
        int phase = 0;
        for (; at + 16 <= bytes; at += 16) {
            const int high = mHighPhase[phase];
            const __m128i target = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + at));
            const __m128i low16 = _mm_add_epi16(
                _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(target, zero), keep), 8), mLanes[phase]);
            const __m128i high16 = _mm_add_epi16(
                _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(target, zero), keep), 8), mLanes[high]);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + at), _mm_packus_epi16(low16, high16));
            phase += advance;
            if (phase >= mStride)
                phase -= mStride;
        }
#endif
        for (int channel = at % mStride; at < bytes; ++at) {
            const unsigned value = mColour[channel] + ((row[at] * mKeep) >> 8);
            row[at] = static_cast<uint8>(value > 255 ? 255 : value);
            channel = channel + 1 == mStride ? 0 : channel + 1;
        }
    }

private:
    int mStride;
    unsigned mKeep;
    uint8 mColour[4] = {};
#if defined(__SSE2__)
    __m128i mLanes[4];
    int mHighPhase[4] = {}; // the phase of the upper eight bytes of a chunk
#endif
};

} // namespace

bool FillRectanglesDirect(juce::Graphics& g, const juce::RectangleList<int>& area)
{
    SoftwareRendererState* current = SoftwareStateOf(g);
    if (current == nullptr)
        return false;
    SoftwareRendererState& state = *current;
    const juce::Image::PixelFormat format = state.image.getFormat();
    if (state.clip == nullptr || !state.transform.isOnlyTranslated || !state.fillType.isColour() ||
        (format != juce::Image::ARGB && format != juce::Image::RGB))
        return false;
    const auto* clip = dynamic_cast<const RectangleListRegion*>(state.clip.get());
    if (clip == nullptr)
        return false;
    const juce::Image::BitmapData target(state.image, juce::Image::BitmapData::readWrite);
    const int pixelSize = format == juce::Image::ARGB ? 4 : 3;
    if (target.pixelStride != pixelSize)
        return false;
    const RowBlender blender(state.fillType.colour.getPixelARGB(), pixelSize);
    // In the renderer's order: each rectangle, then each clip rectangle it meets.
    for (const juce::Rectangle<int>& rectangle : area) {
        const juce::Rectangle<int> placed = rectangle + state.transform.offset;
        for (const juce::Rectangle<int>& visible : clip->clip) {
            const juce::Rectangle<int> part = visible.getIntersection(placed);
            if (part.isEmpty())
                continue;
            for (int y = part.getY(); y < part.getBottom(); ++y)
                blender.Blend(target.getPixelPointer(part.getX(), y), part.getWidth());
        }
    }
    return true;
}

} // namespace Ondrel::JuceOndrelLib
