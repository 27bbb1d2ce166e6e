#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"

#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// "reverb-screen": a box seen in perspective whose size follows the first
// parameter (half the component at 0, all of it at 1) and whose fill opacity
// follows the second (transparent at 0, half opaque at 1). Display only.
// Message thread.
class ReverbScreen : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled {
public:
    static constexpr juce::uint32 kDefaultColour = 0xff808080;

    ReverbScreen(const std::string& name, juce::Colour colour, DeclarativeUI::IParameterControllerGenerator* generator,
                 const std::vector<DeclarativeUI::ParamId>& ids);

    // Refuses a node with fewer than two parameters (size and fill).
    static std::unique_ptr<ReverbScreen> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                DeclarativeUI::SShared& shared);

    // The box's faces and edges in component pixels.
    juce::Path MakeBox() const;
    // The fill's alpha byte for the fill value.
    static juce::uint8 FillAlpha(float fill);

    void PaintContent(juce::Graphics& g) override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;

    juce::Colour GetColour() const { return mColour; }
    float GetSize() const { return mSize; }
    float GetFill() const { return mFill; }

private:
    std::vector<DeclarativeUI::ParamId> mParamIds;
    juce::Colour mColour;
    float mSize = 0.0f;
    float mFill = 0.0f;
};

} // namespace Ondrel::JuceOndrelLib
