#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// One visual effect of a component (a shadow, a glow), painted on one layer.
class IComponentFX {
public:
    // Before the content, after the content, over the children.
    enum Layer : int { BeforeContent = 0, AfterContent = 1, OverChildren = 2 };

    virtual ~IComponentFX() = default;
    virtual int GetLayer() const = 0;
    virtual void Paint(juce::Graphics& g, const juce::Rectangle<int>& area) = 0;
    // The rectangle it paints, in the component's parent coordinates.
    virtual juce::Rectangle<int> GetCoveredArea() const = 0;
};

// The owned effects of a component, by layer.
// TEMPORARY: holds and paints effects only; reading them from GUI XML and the
// effect classes come with the look-and-feel and effects work.
class ComponentFXStack {
public:
    void Add(std::unique_ptr<IComponentFX> effect) { mEffects.push_back(std::move(effect)); }
    bool IsEmpty() const { return mEffects.empty(); }
    // Paints every effect of the layer, in order.
    void PaintLayer(juce::Graphics& g, int layer, const juce::Rectangle<int>& area) const
    {
        for (const auto& effect : mEffects)
            if (effect->GetLayer() == layer)
                effect->Paint(g, area);
    }
    // The union of the effects' areas: the first whatever it is, later ones when not empty.
    juce::Rectangle<int> GetCoveredArea() const
    {
        juce::Rectangle<int> area;
        for (std::size_t i = 0; i < mEffects.size(); ++i) {
            const juce::Rectangle<int> covered = mEffects[i]->GetCoveredArea();
            if (i == 0)
                area = covered;
            else if (!covered.isEmpty())
                area = area.getUnion(covered);
        }
        return area;
    }

private:
    std::vector<std::unique_ptr<IComponentFX>> mEffects;
};

} // namespace Ondrel::JuceOndrelLib
