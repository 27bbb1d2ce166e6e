#pragma once

#include "widgets/filterScreen/IFilterScreen.h"

#include <map>
#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

// "filterscreen_multimode": cascades of one to three second-order sections
// (low-pass, high-pass, band-pass, notch at 12, 24 or 36 dB per octave),
// first-order low- and high-pass, and the all-pass modes drawn as phase. The
// mode comes from "Type", from "Family" and "Slope", from the "mode"
// attribute or from the "SetMode" slot (the slot and "Type" exclude each
// other through "slotModeOnly"). The section frequency is the cutoff; the
// quality factor comes from the resonance knob (0.5 .. 15), or is the
// resonance itself with "with-q".
class MultiModeBiquadScreen : public IFilterScreen {
public:
    static constexpr int kTypeRole = kFirstScreenRole;
    static constexpr int kFamilyRole = kFirstScreenRole + 1;
    static constexpr int kSlopeRole = kFirstScreenRole + 2;
    enum Family : int { kLowPass = 0, kHighPass = 1, kBandPass = 2, kNotch = 3, kAllPass = 4 };

    MultiModeBiquadScreen(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                          DeclarativeUI::ParamAttributesWithExpectedNames&& params, bool withQ, bool slotModeOnly);

    static std::unique_ptr<MultiModeBiquadScreen> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                         DeclarativeUI::SShared& shared);

    // Selects a mode by name; throws "Unknown filter mode <name>" for a name not in the table.
    void SetMode(const std::string& name);
    void ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& out) override;

    int GetMode() const { return mMode; }
    int GetFamily() const { return mFamily; }
    int GetSlope() const { return mSlope; }
    // The quality factor of the resonance knob's current position.
    float GetKnobQ() const;

protected:
    void OnFilterParamChanged(ParamId id, bool& needsUpdate) override;

private:
    // Mode, family and slope by the mode table (an index past it sets the notch family).
    void ApplyModeIndex(int index);
    void RaiseAxisUpdate();

    const std::map<std::string, int>& mModes;
    int mMode = 1;
    int mFamily = kLowPass;
    int mSlope = 0;
    MappingTools::PotardMappingVariant mQMapping;
    bool mWithQ;
    bool mSlotModeOnly;
};

} // namespace Ondrel::JuceOndrelLib
