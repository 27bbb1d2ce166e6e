/*
 * Renders a conic gradient pixel by pixel into an image and keeps recent results in one list
 * guarded by a mutex. Get builds a value key from its arguments, looks for it under the lock, and
 * on a miss renders with the lock released before storing the result at the front. ClearCache
 * empties the same list under the same mutex.
 */
#include "AngularGradientImage.h"

#include <cmath>
#include <list>
#include <mutex>
#include <vector>

namespace Ondrel::JuceOndrelLib::AngularGradientImage {
namespace {

constexpr std::size_t kCachedImages = 16;
constexpr int kLookupSize = 1024;

struct Key {
    int width = 0;
    int height = 0;
    juce::Point<float> centre;
    juce::Point<float> towards;
    std::vector<std::pair<double, juce::uint32>> colours;

    bool operator==(const Key& other) const
    {
        return width == other.width && height == other.height && centre == other.centre &&
               towards == other.towards && colours == other.colours;
    }
};

// Copies the stops out of the gradient so that the key owns what it compares. The gradient's own
// points are left out because Render takes its geometry from centre and towards.
Key MakeKey(int width, int height, juce::Point<float> centre, juce::Point<float> towards,
            const juce::ColourGradient& gradient)
{
    Key key{width, height, centre, towards, {}};
    key.colours.reserve(static_cast<std::size_t>(gradient.getNumColours()));
    for (int i = 0; i < gradient.getNumColours(); ++i)
        key.colours.emplace_back(gradient.getColourPosition(i), gradient.getColour(i).getARGB());
    return key;
}

juce::Image Render(const Key& key, const juce::ColourGradient& gradient)
{
    juce::HeapBlock<juce::PixelARGB> lookup(kLookupSize);
    gradient.createLookupTable(lookup, kLookupSize);

    // The pixels start uncleared, which works only because the loops below write each one.
    juce::Image image(juce::Image::ARGB, key.width, key.height, false);
    const juce::Image::BitmapData data(image, juce::Image::BitmapData::writeOnly);
    constexpr double fullTurn = 2.0 * juce::MathConstants<double>::pi;
    const double startAngle = std::atan2(static_cast<double>(key.towards.y - key.centre.y),
                                         static_cast<double>(key.towards.x - key.centre.x));
    for (int y = 0; y < key.height; ++y) {
        const double dy = y + 0.5 - key.centre.y;
        for (int x = 0; x < key.width; ++x) {
            const double dx = x + 0.5 - key.centre.x;
            // Screen y points down, so a growing atan2 angle turns clockwise.
            double turn = (std::atan2(dy, dx) - startAngle) / fullTurn;
            // Wraps the angle into one positive turn: with towards to the right, a pixel straight
            // above the centre gives -0.25, its floor is -1, and the resulting 0.75 picks index
            // 767.
            turn -= std::floor(turn);
            const int index = juce::jlimit(0, kLookupSize - 1, static_cast<int>(turn * (kLookupSize - 1) + 0.5));
            *reinterpret_cast<juce::PixelARGB*>(data.getPixelPointer(x, y)) = lookup[index];
        }
    }
    return image;
}

struct Cache {
    std::mutex mutex;
    std::list<std::pair<Key, juce::Image>> entries; // most recent first
};

Cache& TheCache()
{
    static Cache cache;
    return cache;
}

} // namespace

juce::Image Get(int width, int height, juce::Point<float> centre, juce::Point<float> towards,
                const juce::ColourGradient& colours)
{
    Key key = MakeKey(width, height, centre, towards, colours);
    Cache& cache = TheCache();
    {
        const std::lock_guard<std::mutex> lock(cache.mutex);
        for (auto it = cache.entries.begin(); it != cache.entries.end(); ++it) {
            if (it->first == key) {
                // Moving a hit to the front keeps the least recently used entry last, where
                // eviction takes it.
                cache.entries.splice(cache.entries.begin(), cache.entries, it);
                return cache.entries.front().second;
            }
        }
    }
    juce::Image image = Render(key, colours);
    const std::lock_guard<std::mutex> lock(cache.mutex);
    // Two threads missing the same key both render and insert; the search stops at the entry
    // nearer the front.
    cache.entries.emplace_front(std::move(key), image);
    if (cache.entries.size() > kCachedImages)
        cache.entries.pop_back();
    // The returned juce::Image shares its pixels with the cached entry, so callers must not draw
    // into it.
    return image;
}

void ClearCache()
{
    Cache& cache = TheCache();
    const std::lock_guard<std::mutex> lock(cache.mutex);
    cache.entries.clear();
}

} // namespace Ondrel::JuceOndrelLib::AngularGradientImage
