#pragma once

#include "widgets/patching/CableInput.h"
#include "widgets/patching/IStackableCableIO.h"

namespace Ondrel::JuceOndrelLib {

// An input jack ("stackable_cableinput") that holds one cable and can show a highlight ring.
class StackableCableInput : public CableInput, public IStackableCableIO {
public:
    // The first declared parameter feeds the jack, the second is kept;
    // "none-index", "bypass-index", "highlight-color" (node, else style).
    static std::unique_ptr<StackableCableInput> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                       DeclarativeUI::SShared& shared);
    StackableCableInput(const std::string& name, DeclarativeUI::ParamId paramId, DeclarativeUI::ParamId secondParamId);

    int AddCable() override;
    void RemoveCable() override;
    bool CanAcceptCable() const override { return mAvailable; }
    int GetCableCount() const override { return mAvailable ? 0 : 1; }
    void PaintContent(juce::Graphics& g) override;

    bool mAvailable = true;
    DeclarativeUI::ParamId mSecondParamId;
    juce::Colour mHighlightColour{0x99FF0000};

protected:
    // "SetHighlightColor" (text): stores the colour, repaints nothing.
    bool RegisterSlotImpl(const std::string& name) override;
};

} // namespace Ondrel::JuceOndrelLib
