#pragma once

#include "DeclarativeUI/attributes/ParamId.h"
#include "WithFader.h"

namespace Ondrel::JuceOndrelLib {

class AttributesMap;

// A fader that shows where a randomised version of its value lies: a band
// over the reachable range ("rand-color") and a thin line at the generated
// value ("rand-fader-color"), under the fader. The amount, the current
// deviation and the lock come from the parameters titled "rand-amount",
// "deviation" and "rand-lock".
class WithFaderRandom : public WithFader {
public:
    static constexpr juce::uint32 kNoRandomColour = 0x00000000u;

    // Lists no entry, not even the fader's (its attributes are read from XML only).
    static void AddAttributesToMap(AttributesMap& /*map*/) {}
    void SetAttributes(const rapidxml::xml_node<char>* node, const std::string& name, DeclarativeUI::SShared& shared,
                       const DeclarativeUI::ParametersAttributes::SParameterAttribute& parameters);
    void OnParamChanged(int id);
    void Paint(juce::Graphics& g);

    // The offset of deviation d in -1..1 from value v with amount a through a
    // triangular distribution over -v a .. (1 - v) a with its mode at 0.
    static float TriangleOffset(float v, float a, float d);
    // The generated value of position v (before any quantisation), scaled by the amount when asked.
    float GeneratedValue(float v, bool scaleByAmount) const;
    // g on a discrete main parameter moves to one of its values.
    float QuantiseToItems(float g);

    int mRandAmountIndex = -1;
    int mDeviationIndex = -1;
    int mRandLockIndex = -1;
    float mRandAmount = 0.0f;
    float mDeviation = 0.0f;
    bool mRandLocked = false;
    bool mTriangleRandom = false;
    bool mShowRandomBackground = true;
    bool mScaledRandAmount = true;
    juce::Colour mRandColour{kNoRandomColour};
    juce::Colour mRandFaderColour{kNoRandomColour};

protected:
    // The thumb length of the fader at the slider's current height.
    float ThumbLength() const;
    DeclarativeUI::ParamId IdAt(int index) const;
};

} // namespace Ondrel::JuceOndrelLib
