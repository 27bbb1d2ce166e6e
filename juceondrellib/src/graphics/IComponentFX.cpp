/*
 * Draws an effect for a component, either directly or through a cached image that is painted once
 * and then reused. The object listens to its owner from construction to destruction, so the owner
 * has to outlive it. Moves, resizes and changed switches drop the cache, and Draw rebuilds it when
 * next needed.
 */
#include "graphics/IComponentFX.h"

#include "CLog.h"
#include "DeclarativeUI/SmartComponent.h"

namespace Ondrel::JuceOndrelLib {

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
        // The image starts out transparent, and the shifted origin lets Paint use the same
        // coordinates as without a cache: for an area at (30, 20), that point lands on pixel (0,
        // 0).
        juce::Image image(juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
        {
            juce::Graphics imageContext(image);
            imageContext.setOrigin(-area.getPosition());
            Paint(imageContext, area);
        }
        // Stored only after the context is gone and Paint has returned, so an exception in Paint
        // leaves no half-drawn cache.
        mCachedImage = image;
    }
    if (mCachedImage.isValid() && !g.getClipBounds().isEmpty())
        g.drawImageAt(mCachedImage, area.getX(), area.getY());
}

} // namespace Ondrel::JuceOndrelLib
