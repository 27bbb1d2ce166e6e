#pragma once

#include "widgets/patching/CableOutput.h"
#include "widgets/patching/IStackableCableIO.h"

namespace Ondrel::JuceOndrelLib {

// An output jack ("stackable_cableoutput") that takes up to "stack-max" cables and can show a highlight ring.
class StackableCableOutput : public CableOutput, public IStackableCableIO {
public:
    // "out-target" (required), "stack-max" (a formula over the constants, 1
    // when absent), "cable-color" and "highlight-color" (node, else style).
    static std::unique_ptr<StackableCableOutput> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                        DeclarativeUI::SShared& shared);
    StackableCableOutput(const std::string& name, int stackMax);

    int AddCable() override { return mCableCount++; }
    void RemoveCable() override { --mCableCount; }
    bool CanAcceptCable() const override { return mCableCount < mStackMax; }
    int GetCableCount() const override { return mCableCount; }
    void PaintContent(juce::Graphics& g) override;

    int mCableCount = 0;
    int mStackMax;
    juce::Colour mHighlightColour{0x9900FF29};

protected:
    bool RegisterSlotImpl(const std::string& name) override;
};

} // namespace Ondrel::JuceOndrelLib
