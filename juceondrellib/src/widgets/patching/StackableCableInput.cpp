/*
 * Builds an input jack from its XML node and adds a stack of one cable and a highlight ring to the
 * plain jack. The flag mAvailable is the whole stack: AddCable clears it, RemoveCable sets it, and
 * the capacity queries read it. Painting and slot registration handle the ring and leave the rest
 * to CableInput.
 */
#include "widgets/patching/StackableCableInput.h"

#include "colours/AColour.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "xml/XMLUtils.h"
#include "widgets/patching/StackableJackRing.h"

#include <rapidxml/rapidxml.hpp>

namespace Ondrel::JuceOndrelLib {

StackableCableInput::StackableCableInput(const std::string& name, DeclarativeUI::ParamId paramId,
                                         DeclarativeUI::ParamId secondParamId)
    : CableInput(name), mSecondParamId(secondParamId)
{
    mParamId = paramId;
}

std::unique_ptr<StackableCableInput> StackableCableInput::Create(rapidxml::xml_node<char>* node,
                                                                 const std::string& name,
                                                                 DeclarativeUI::SShared& shared)
{
    const auto parameters = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    std::vector<DeclarativeUI::ParamId> declared;
    if (!parameters.paramName.empty() || parameters.paramId != DeclarativeUI::kNoParamId)
        declared.push_back(parameters.paramId);
    // The first id may turn up again in the list and is then skipped: parameter 7 with the list 7,
    // 9 gives 7, 9.
    for (const DeclarativeUI::ParamId id : parameters.paramIds)
        if (declared.empty() || id != declared.front())
            declared.push_back(id);
    auto jack = std::make_unique<StackableCableInput>(name, declared.empty() ? 0 : declared[0],
                                                      declared.size() < 2 ? 0 : declared[1]);
    jack->ReadJackAttributes(node, name, shared);
    // Stored again after ReadJackAttributes, so that the first declared id holds whatever that
    // call has set.
    jack->mParamId = declared.empty() ? 0 : declared[0];
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, XMLUtils::GetAttribute("predefined-style", node, nullptr));
    if (const auto* colour = XMLUtils::GetAttribute("highlight-color", node, style))
        jack->mHighlightColour = AColour::GetColourFromAttribute(colour, shared);
    return jack;
}

int StackableCableInput::AddCable()
{
    mAvailable = false;
    // The index of the only place in the stack.
    return 0;
}

void StackableCableInput::RemoveCable()
{
    mAvailable = true;
}

void StackableCableInput::PaintContent(juce::Graphics& g)
{
    // The base paints first, so that the ring lies over the jack.
    CableInput::PaintContent(g);
    if (mRingHighlighted)
        StackableJackRing::Paint(g, getWidth(), getHeight(), mHighlightColour, mRingStrong);
}

bool StackableCableInput::RegisterSlotImpl(const std::string& name)
{
    return StackableJackRing::RegisterColourSlot(*this, name, mHighlightColour) || CableInput::RegisterSlotImpl(name);
}

} // namespace Ondrel::JuceOndrelLib
