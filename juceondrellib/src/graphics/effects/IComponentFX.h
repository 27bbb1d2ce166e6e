#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SmartComponent;
}

// One visual effect of a widget, painted on one of three layers while the
// widget paints. With caching on, the effect is painted once into an image of
// the widget's painting area and then only blitted; a move or resize of the
// widget, or a change of either flag, drops the image.
class IComponentFX : public juce::ComponentListener {
public:
    // Before the content, after the content, over the children.
    enum Layer : int { BeforeContent = 0, AfterContent = 1, OverChildren = 2 };

    IComponentFX(DeclarativeUI::SmartComponent& owner, int layer);
    ~IComponentFX() override;
    IComponentFX(const IComponentFX&) = delete;
    IComponentFX& operator=(const IComponentFX&) = delete;

    void componentMovedOrResized(juce::Component& component, bool wasMoved, bool wasResized) override;

    // The rectangle the effect paints into, in the owner's parent coordinates.
    virtual juce::Rectangle<int> GetArea() const = 0;
    virtual std::string GetTypeName() const = 0;
    // Draws the effect; area is the owner's painting area in its own coordinates.
    virtual void Paint(juce::Graphics& g, const juce::Rectangle<int>& area) = 0;
    // Copies the effect's own parameters into another effect of the same class;
    // another class is logged and left alone.
    virtual void CopyToImpl(IComponentFX& target) const = 0;

    // Paints through the cache when caching is on; nothing when off.
    void Draw(juce::Graphics& g, const juce::Rectangle<int>& area);

    DeclarativeUI::SmartComponent& GetOwner() const { return mOwner; }
    int GetLayer() const { return mLayer; }
    void SetLayer(int layer) { mLayer = layer; }
    bool IsOn() const { return mOn; }
    void SetOn(bool on);
    bool UsesCache() const { return mUseCache; }
    void SetUseCache(bool useCache);
    const juce::Image& GetCachedImage() const { return mCachedImage; }
    // The part of the cached image (its own coordinates) that is fully transparent and never blitted.
    const juce::Rectangle<int>& GetCachedHole() const { return mCachedHole; }
    void DropCache()
    {
        mCachedImage = {};
        mCachedHole = {};
    }

protected:
    // The target as the caller's class, or null after logging that the
    // className effect cannot be copied into it.
    template <class Effect>
    static Effect* AsSameClass(IComponentFX& target, const char* className)
    {
        auto* same = dynamic_cast<Effect*>(&target);
        if (same == nullptr)
            LogMismatchedCopy(className);
        return same;
    }

private:
    static void LogMismatchedCopy(const char* className);

    DeclarativeUI::SmartComponent& mOwner;
    int mLayer;
    bool mOn = true;
    bool mUseCache = true;
    juce::Image mCachedImage;
    juce::Rectangle<int> mCachedHole;
};

} // namespace Ondrel::JuceOndrelLib
