#include "IComponentFX.h"

#include "log/CLog.h"
#include "DeclarativeUI/component/SmartComponent.h"

namespace Ondrel::JuceOndrelLib {
namespace {

bool IsClear(const juce::Image::BitmapData& pixels, const juce::Rectangle<int>& area)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (pixels.getPixelColour(x, y).getAlpha() != 0)
                return false;
    return true;
}

// The largest rectangle inside start, shrunk evenly, whose pixels are all
// transparent; empty when there is none. Shadows leave the middle of the
// owner's area clear (a drop shadow never paints inside its shape, an inner
// one fades to nothing), so a blit can skip it.
juce::Rectangle<int> FindClearHole(const juce::Image& image, juce::Rectangle<int> start)
{
    const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::readOnly);
    juce::Rectangle<int> hole = start.getIntersection(image.getBounds());
    while (!hole.isEmpty()) {
        const bool ringClear = IsClear(pixels, hole.withHeight(1)) && IsClear(pixels, hole.withTop(hole.getBottom() - 1)) &&
                               IsClear(pixels, hole.withWidth(1)) && IsClear(pixels, hole.withLeft(hole.getRight() - 1));
        if (ringClear)
            return IsClear(pixels, hole) ? hole : juce::Rectangle<int>();
        hole = hole.reduced(1);
    }
    return {};
}

} // namespace

IComponentFX::IComponentFX(DeclarativeUI::SmartComponent& owner, int layer) : mOwner(owner), mLayer(layer)
{
    mOwner.addComponentListener(this);
}

IComponentFX::~IComponentFX()
{
    mOwner.removeComponentListener(this);
}

void IComponentFX::componentMovedOrResized(juce::Component&, bool wasMoved, bool wasResized)
{
    if ((wasMoved || wasResized) && mUseCache)
        DropCache();
}

void IComponentFX::SetOn(bool on)
{
    if (on != mOn)
        DropCache();
    mOn = on;
}

void IComponentFX::SetUseCache(bool useCache)
{
    if (useCache != mUseCache)
        DropCache();
    mUseCache = useCache;
}

void IComponentFX::LogMismatchedCopy(const char* className)
{
    OLOG("gui", CLog::kError,
         std::string("Trying to copy an ") + className + " into a component FX that is not a " + className + ".");
}

void IComponentFX::Draw(juce::Graphics& g, const juce::Rectangle<int>& area)
{
    if (!mOn)
        return;
    if (!mUseCache) {
        Paint(g, area);
        return;
    }
    // A painting area of another size (a scale change without a resize) needs a new image too.
    if (mCachedImage.isValid() && mCachedImage.getBounds() != area.withZeroOrigin())
        DropCache();
    if (!mCachedImage.isValid() && !area.isEmpty()) {
        juce::Image image(juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
        {
            juce::Graphics imageContext(image);
            imageContext.setOrigin(-area.getPosition());
            Paint(imageContext, area);
        }
        mCachedImage = image;
        mCachedHole = FindClearHole(image, mOwner.getLocalBounds() - area.getPosition());
    }
    if (!mCachedImage.isValid() || g.getClipBounds().isEmpty())
        return;
    // Skipping a clear middle is worth a clip region only when it is a good part of the image.
    const bool skipHole = mCachedHole.getWidth() * mCachedHole.getHeight() * 4 >
                          mCachedImage.getWidth() * mCachedImage.getHeight();
    if (skipHole) {
        g.saveState();
        g.excludeClipRegion(mCachedHole + area.getPosition());
    }
    g.drawImageAt(mCachedImage, area.getX(), area.getY());
    if (skipHole)
        g.restoreState();
}

} // namespace Ondrel::JuceOndrelLib
