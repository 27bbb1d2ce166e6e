#include "StretchedImageBlit.h"

#include "SoftwareRendererAccess.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Ondrel::JuceOndrelLib {

namespace {

using juce::uint8;
using juce::uint32;
using Regions = juce::RenderingHelpers::ClipRegions<SoftwareRendererState>;

// Source positions (in 1/256 pixel) along a span of target pixels, stepped in whole
// numbers with a running error exactly as the renderer steps them, so the weights and
// therefore the pixels are the renderer's.
class SpanSteps {
public:
    SpanSteps(int from, int to, int count, int offset)
        : mCount(count), mStep((to - from) / count), mRemainder((to - from) % count), mPosition(from + offset)
    {
        if (mRemainder <= 0) {
            mRemainder += count;
            --mStep;
        }
        mError = mRemainder - count;
    }

    int Next()
    {
        const int position = mPosition;
        mError += mRemainder;
        mPosition += mStep;
        if (mError > 0) {
            mError -= mCount;
            ++mPosition;
        }
        return position;
    }

private:
    int mCount;
    int mStep;
    int mRemainder;
    int mPosition;
    int mError = 0;
};

// Where one target column reads: the byte offsets of its two source pixels and the
// weight of the right one. At the picture's edges both are the clamped edge pixel,
// which gives the renderer's two-pixel and one-pixel averages from the same sum.
struct Column {
    int left;
    int right;
    int weight;
    // For three-byte pixels read as one eight-byte run from `left`: (256 - weight) for the
    // left pixel's three channels, weight for the next pixel's (zero at the edges, where
    // right is left), nothing for the two bytes beyond.
    juce::uint16 lanes[8];
};

// Where one target row reads, likewise.
struct Row {
    int top;
    int bottom;
    uint32 weight;
};

// The renderer's bilinear average, (32768 + sum of w (256 - w) weighted pixels) >> 16,
// summed along the source rows first: (256 - wx) a + wx b fits 16 bits.
inline juce::uint16 AlongRow(const uint8* a, const uint8* b, int weight)
{
    return static_cast<juce::uint16>(256 * *a + weight * (*b - *a));
}

inline uint8 AcrossRows(juce::uint16 top, juce::uint16 bottom, uint32 weight)
{
    return static_cast<uint8>((256 * 128 + (256 - weight) * top + weight * bottom) >> 16);
}

// The edge-table callback: it fills the spans the clipped image covers.
class StretchedFill {
public:
    StretchedFill(const juce::Image::BitmapData& target, const juce::Image::BitmapData& source,
                  const juce::AffineTransform& transform)
        : mTarget(target), mSource(source), mInverse(transform.inverted()), mMaxX(source.width - 1),
          mMaxY(source.height - 1),
          mSourceEnd(source.getLinePointer(source.height - 1) + source.width * source.pixelStride)
    {
    }

    void setEdgeTableYPos(int y)
    {
        mLine = mTarget.getLinePointer(y);
        float sx = 0.5f;
        float sy = static_cast<float>(y) + 0.5f;
        float ex = sx + 1.0f;
        float ey = sy;
        mInverse.transformPoints(sx, sy, ex, ey);
        // The axis-aligned transform keeps the source row constant along the target row.
        const int position = static_cast<int>(sy * 256.0f) - 128;
        const int row = position >> 8;
        const bool between = row >= 0 && row < mMaxY;
        mRow.top = std::clamp(row, 0, mMaxY);
        mRow.bottom = between ? row + 1 : mRow.top;
        mRow.weight = between ? static_cast<uint32>(position & 255) : 0;
    }

    void handleEdgeTablePixel(int x, int level) { Blend(x, 1, Alpha(level)); }
    void handleEdgeTablePixelFull(int x) { Blend(x, 1, kExtraAlpha); }
    void handleEdgeTableLine(int x, int width, int level)
    {
        const uint32 alpha = Alpha(level);
        if (alpha < 0xfe)
            Blend(x, width, alpha);
        else
            Copy(x, width);
    }
    void handleEdgeTableLineFull(int x, int width) { handleEdgeTableLine(x, width, 255); }

private:
    static constexpr uint32 kExtraAlpha = 256; // an opaque colour's alpha + 1

    struct Span {
        int x;
        int width;
        std::vector<Column> columns;
        int furthest = 0; // the largest left byte offset in a source row
    };
    // One source row summed over a span; the next target row often reads it again.
    struct SummedRow {
        int row = -1;
        int x = 0;
        int width = 0;
        std::vector<juce::uint16> values;
    };
    static constexpr size_t kMaxSpans = 8;

    static uint32 Alpha(int level) { return (static_cast<uint32>(level) * kExtraAlpha) >> 8; }

    // The columns of a span; rows of a clipped picture mostly repeat the previous spans.
    const Span& Columns(int x, int width)
    {
        for (Span& span : mSpans)
            if (span.x == x && span.width == width)
                return span;
        if (mSpans.size() >= kMaxSpans)
            mSpans.erase(mSpans.begin());
        Span& span = mSpans.emplace_back(Span{x, width, std::vector<Column>(static_cast<size_t>(width)), 0});
        float sx = static_cast<float>(x) + 0.5f;
        float sy = 0.5f;
        float ex = sx + static_cast<float>(width);
        float ey = sy;
        mInverse.transformPoints(sx, sy, ex, ey);
        SpanSteps steps(static_cast<int>(sx * 256.0f), static_cast<int>(ex * 256.0f), width, -128);
        for (Column& column : span.columns) {
            const int position = steps.Next();
            const int left = position >> 8;
            const bool between = left >= 0 && left < mMaxX;
            column.left = std::clamp(left, 0, mMaxX) * mSource.pixelStride;
            column.right = between ? column.left + mSource.pixelStride : column.left;
            column.weight = between ? position & 255 : 0;
            for (int i = 0; i < 3; ++i) {
                column.lanes[i] = static_cast<juce::uint16>(256 - column.weight);
                column.lanes[i + 3] = static_cast<juce::uint16>(column.weight);
            }
            column.lanes[6] = column.lanes[7] = 0;
            span.furthest = std::max(span.furthest, column.left);
        }
        return span;
    }

    const juce::uint16* Summed(int row, const Span& span)
    {
        for (int i = 0; i < 2; ++i)
            if (mSummed[i].row == row && mSummed[i].x == span.x && mSummed[i].width == span.width) {
                mNextSummed = 1 - i; // keep the row just used for the other one of the pair
                return mSummed[i].values.data();
            }
        SummedRow& summed = mSummed[mNextSummed];
        mNextSummed = 1 - mNextSummed;
        summed.row = row;
        summed.x = span.x;
        summed.width = span.width;
        // One spare value: the vector loop writes four values per pixel.
        summed.values.resize(static_cast<size_t>(span.width) * 3 + 1);
        const uint8* line = mSource.getLinePointer(row);
        juce::uint16* out = summed.values.data();
        const Column* columns = span.columns.data();
        int i = 0;
#if defined(__SSE2__)
        // Eight bytes are read from each pixel's left source pixel: they must still lie in the image.
        if (mSource.pixelStride == 3 && line + span.furthest + 8 <= mSourceEnd) {
            const __m128i zero = _mm_setzero_si128();
            const Column* const end = columns + span.width;
            for (const Column* c = columns; c != end; ++c, out += 3) {
                const __m128i pixels = _mm_unpacklo_epi8(
                    _mm_loadl_epi64(reinterpret_cast<const __m128i*>(line + c->left)), zero);
                const __m128i weighted =
                    _mm_mullo_epi16(pixels, _mm_loadu_si128(reinterpret_cast<const __m128i*>(c->lanes)));
                _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_add_epi16(weighted, _mm_srli_si128(weighted, 6)));
            }
            return summed.values.data();
        }
#endif
        for (; i < span.width; ++i, out += 3) {
            const uint8* a = line + columns[i].left;
            const uint8* b = line + columns[i].right;
            const int w = columns[i].weight;
            out[0] = AlongRow(a, b, w);
            out[1] = AlongRow(a + 1, b + 1, w);
            out[2] = AlongRow(a + 2, b + 2, w);
        }
        return summed.values.data();
    }

    uint8* Pixel(int x) const { return mLine + x * mTarget.pixelStride; }

    // Writes the span's pixels to out in the source's byte order, three bytes each.
    void Samples(int x, int width, uint8* out)
    {
        const Span& span = Columns(x, width);
        const juce::uint16* top = Summed(mRow.top, span);
        const juce::uint16* bottom = mRow.bottom == mRow.top ? top : Summed(mRow.bottom, span);
        const int count = width * 3;
        const uint32 weight = mRow.weight;
        int i = 0;
#if defined(__SSE2__)
        // 32-bit products from the low and high halves of 16-bit multiplies.
        const __m128i keep = _mm_set1_epi16(static_cast<short>(256 - weight));
        const __m128i take = _mm_set1_epi16(static_cast<short>(weight));
        const __m128i half = _mm_set1_epi32(256 * 128);
        const auto eight = [&](int at) {
            const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + at));
            const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + at));
            const __m128i tl = _mm_mullo_epi16(t, keep), th = _mm_mulhi_epu16(t, keep);
            const __m128i ul = _mm_mullo_epi16(u, take), uh = _mm_mulhi_epu16(u, take);
            const __m128i low = _mm_add_epi32(_mm_add_epi32(_mm_unpacklo_epi16(tl, th), _mm_unpacklo_epi16(ul, uh)), half);
            const __m128i high = _mm_add_epi32(_mm_add_epi32(_mm_unpackhi_epi16(tl, th), _mm_unpackhi_epi16(ul, uh)), half);
            return _mm_packs_epi32(_mm_srli_epi32(low, 16), _mm_srli_epi32(high, 16));
        };
        for (; i + 16 <= count; i += 16)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(eight(i), eight(i + 8)));
#endif
        for (; i < count; ++i)
            out[i] = AcrossRows(top[i], bottom[i], weight);
    }

    void Copy(int x, int width)
    {
        uint8* out = Pixel(x);
        if (mTarget.pixelStride == 3) {
            Samples(x, width, out);
            return;
        }
        mSamples.resize(static_cast<size_t>(width) * 3);
        Samples(x, width, mSamples.data());
        const uint8* samples = mSamples.data();
        for (int i = 0; i < width; ++i, out += mTarget.pixelStride, samples += 3)
            std::memcpy(out, samples, 3);
    }

    void Blend(int x, int width, uint32 alpha)
    {
        mSamples.resize(static_cast<size_t>(width) * 3);
        Samples(x, width, mSamples.data());
        const uint8* samples = mSamples.data();
        uint8* out = Pixel(x);
        for (int i = 0; i < width; ++i, out += mTarget.pixelStride, samples += 3) {
            juce::PixelRGB sample;
            std::memcpy(&sample, samples, 3);
            reinterpret_cast<juce::PixelRGB*>(out)->blend(sample, alpha);
        }
    }

    const juce::Image::BitmapData& mTarget;
    const juce::Image::BitmapData& mSource;
    const juce::AffineTransform mInverse;
    const int mMaxX;
    const int mMaxY;
    const uint8* mSourceEnd;
    uint8* mLine = nullptr;
    Row mRow{};
    std::vector<Span> mSpans;
    SummedRow mSummed[2];
    int mNextSummed = 0;
    std::vector<uint8> mSamples;
};

bool IsAxisAligned(const juce::AffineTransform& t)
{
    return t.mat01 == 0.0f && t.mat10 == 0.0f;
}

} // namespace

bool DrawStretchedOpaqueImage(juce::Graphics& g, const juce::Image& image, const juce::Rectangle<int>& target)
{
    static_assert(sizeof(juce::PixelRGB) == 3);
    if (!image.isValid() || image.getFormat() != juce::Image::RGB)
        return false;
    SoftwareRendererState* current = SoftwareStateOf(g);
    if (current == nullptr)
        return false;
    SoftwareRendererState& state = *current;
    if (state.clip == nullptr || state.fillType.colour.getAlpha() != 0xff ||
        state.interpolationQuality == juce::Graphics::lowResamplingQuality ||
        state.image.getFormat() != juce::Image::RGB)
        return false;
    // What Graphics::drawImage checks before it draws.
    juce::LowLevelGraphicsContext& context = g.getInternalContext();
    if (!context.clipRegionIntersects(target) || context.isClipEmpty())
        return true;
    const juce::AffineTransform placed =
        juce::AffineTransform::scale(static_cast<float>(target.getWidth()) / static_cast<float>(image.getWidth()),
                                     static_cast<float>(target.getHeight()) / static_cast<float>(image.getHeight()))
            .translated(static_cast<float>(target.getX()), static_cast<float>(target.getY()));
    const juce::AffineTransform t = state.transform.getTransformWith(placed);
    // Nearly unscaled pictures take the renderer's own copy; the others need a plain scale.
    if (SoftwareRendererState::isOnlyTranslationAllowingError(t, 0.002f) || !IsAxisAligned(t) ||
        t.isSingularity() || !IsAxisAligned(t.inverted()))
        return false;
    juce::Path outline;
    outline.addRectangle(image.getBounds());
    const Regions::Base::Ptr covered = state.clip->clone()->clipToPath(outline, t);
    if (covered == nullptr)
        return true;
    const auto* edges = dynamic_cast<const Regions::EdgeTableRegion*>(covered.get());
    if (edges == nullptr) {
        covered->renderImageTransformed(state, image, 0xff, t, state.interpolationQuality, false);
        return true;
    }
    const juce::Image::BitmapData targetData(state.image, juce::Image::BitmapData::readWrite);
    const juce::Image::BitmapData sourceData(image, juce::Image::BitmapData::readOnly);
    StretchedFill fill(targetData, sourceData, t);
    edges->edgeTable.iterate(fill);
    return true;
}

} // namespace Ondrel::JuceOndrelLib
