#pragma once

#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"
#include "widgets/controls/HeightRelativeSizes.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

// The "glower" wrapper: a glow along the outline of its one child (its
// rounded corners included), scaled with the wrapper's height.
class Glower : public DeclarativeUI::SmartComponent {
public:
    // The tag factory's creator of "glower": the required "glow-thickness"
    // (design pixels) and "glow-color", on the node or its "predefined-style".
    static std::unique_ptr<Glower> Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                          DeclarativeUI::SShared& shared);

    // Turns the thickness into a fraction of the height (at the first layout
    // with a height when there is none yet); any number of children but one
    // throws "Glower component <name> must have only one child.".
    void UpdateAfterChildrenLoading() override;
    void PaintContent(juce::Graphics& g) override;
    void resized() override;

    // The child's outline in this wrapper's coordinates: its rounded rectangle
    // when its drawable rounds corners, else its rectangle.
    juce::Path GetChildOutline() const;
    float GetGlowSize() const;

private:
    Glower(const std::string& name, float thickness, juce::Colour colour);

    float mThickness;
    juce::Colour mColour;
    HeightRelativeSizes mSizes{&mThickness};
};

} // namespace Ondrel::JuceOndrelLib
