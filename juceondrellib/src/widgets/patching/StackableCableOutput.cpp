/*
 * Builds an output jack from its XML node and paints a highlight ring over the plain jack when
 * mRingHighlighted is set. The limit read from "stack-max" ends up in mStackMax, which
 * CanAcceptCable compares with the running cable count.
 */
#include "widgets/patching/StackableCableOutput.h"

#include "colours/AColour.h"
#include "mapping/ArithmeticExpression.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "xml/XMLUtils.h"
#include "widgets/patching/StackableJackRing.h"

#include <rapidxml/rapidxml.hpp>

namespace Ondrel::JuceOndrelLib {

StackableCableOutput::StackableCableOutput(const std::string& name, int stackMax)
    : CableOutput(name), mStackMax(stackMax)
{
}

std::unique_ptr<StackableCableOutput> StackableCableOutput::Create(rapidxml::xml_node<char>* node,
                                                                   const std::string& name,
                                                                   DeclarativeUI::SShared& shared)
{
    int stackMax = 1;
    if (const auto* stack = XMLUtils::GetAttribute("stack-max", node, nullptr)) {
        // The length is passed along because a rapidxml value need not end in a zero.
        const std::string formula(stack->value(), stack->value_size());
        // The cast drops a fraction, so 2.9 allows 2 cables; a result of 0 makes a jack that
        // accepts none.
        stackMax = static_cast<int>(ArithmeticExpression(formula).Evaluate(shared.mNumericConstants));
    }
    auto jack = std::make_unique<StackableCableOutput>(name, stackMax);
    jack->ReadJackAttributes(node, shared);
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, XMLUtils::GetAttribute("predefined-style", node, nullptr));
    if (const auto* colour = XMLUtils::GetAttribute("highlight-color", node, style))
        jack->mHighlightColour = AColour::GetColourFromAttribute(colour, shared);
    return jack;
}

void StackableCableOutput::PaintContent(juce::Graphics& g)
{
    CableOutput::PaintContent(g);
    if (mRingHighlighted)
        StackableJackRing::Paint(g, getWidth(), getHeight(), mHighlightColour, mRingStrong);
}

bool StackableCableOutput::RegisterSlotImpl(const std::string& name)
{
    // The slot writes straight into mHighlightColour; other names go on to CableOutput.
    return StackableJackRing::RegisterColourSlot(*this, name, mHighlightColour) || CableOutput::RegisterSlotImpl(name);
}

} // namespace Ondrel::JuceOndrelLib
