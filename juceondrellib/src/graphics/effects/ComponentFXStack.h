#pragma once

#include "xml/XmlForward.h"
#include "IComponentFX.h"

#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class BasicShared;

// The owned effects of a widget in declaration order, which is also their
// painting order within a layer. A widget's node declares them with "fx1",
// "fx2" … ("drop-shadow", "inner-shadow", "dual-inner-shadow") and their
// "fx<N>-" attributes.
class ComponentFXStack {
public:
    // The node's effects for owner, or null when "fx1" is absent or empty
    // (the owner then keeps its stack). Throws Ondrel::CException
    // "[ComponentFXStack] Unknown fx type : <value>" for an unknown type (the
    // effects read so far are dropped) and the readers' errors.
    static std::unique_ptr<ComponentFXStack> ReadFromXml(DeclarativeUI::SmartComponent& owner,
                                                         const rapidxml::xml_node<char>* node,
                                                         const rapidxml::xml_node<char>* style,
                                                         const BasicShared& shared);

    // A new effect of the type word for owner, or null for an unknown word.
    static std::unique_ptr<IComponentFX> CreateEffect(const std::string& typeName,
                                                      DeclarativeUI::SmartComponent& owner);

    // Appends a copy of every effect, flags and layer included, to the
    // target's stack (made when it has none); unknown types are logged and skipped.
    void CopyTo(DeclarativeUI::SmartComponent& target) const;

    void Add(std::unique_ptr<IComponentFX> effect) { mEffects.push_back(std::move(effect)); }
    bool IsEmpty() const { return mEffects.empty(); }
    const std::vector<std::unique_ptr<IComponentFX>>& Effects() const { return mEffects; }
    // Draws every effect of the layer, in order, for the owner's painting area (local coordinates).
    void PaintLayer(juce::Graphics& g, int layer, const juce::Rectangle<int>& area) const;
    // The union of the effects' areas in the owner's parent coordinates, empty ones ignored.
    juce::Rectangle<int> GetCoveredArea() const;

private:
    std::vector<std::unique_ptr<IComponentFX>> mEffects;
};

} // namespace Ondrel::JuceOndrelLib
