#pragma once

#include "widgets/filterScreen/IFilterScreen.h"

#include <map>
#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

// "filterscreen_surgeon": a steep filter (ten times the dB of fourth-order
// Butterworth power terms: 400 units per decade) in four modes: low-pass,
// high-pass, and a notch or band-pass whose corners lie 0.02 "Width" octaves
// either side of the cutoff. The resonance is not used; vertical drags move
// "Width_Cont" in the notch and band-pass modes only.
class SurgeonFilterScreen : public IFilterScreen {
public:
    static constexpr int kModeRole = kFirstScreenRole;
    static constexpr int kWidthRole = kFirstScreenRole + 1;
    static constexpr int kWidthControlRole = kFirstScreenRole + 2;
    enum Mode : int { kLowPass = 0, kHighPass = 1, kNotch = 2, kBandPass = 3 };

    SurgeonFilterScreen(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                        DeclarativeUI::ParamAttributesWithExpectedNames&& params);

    static std::unique_ptr<SurgeonFilterScreen> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                       DeclarativeUI::SShared& shared);

    void ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& out) override;
    ParamId GetVerticalDragParamIdx() const override;

    int GetMode() const { return mMode; }
    float GetWidth() const { return mWidth; }

protected:
    void OnFilterParamChanged(ParamId id, bool& needsUpdate) override;

private:
    bool HasWidth() const { return mMode == kNotch || mMode == kBandPass; }
    void SetModeByName(const std::string& name);

    const std::map<std::string, int>& mModes;
    int mMode = kLowPass;
    MappingTools::PotardMappingVariant mNotchWidthMapping;
    MappingTools::PotardMappingVariant mBandWidthMapping;
    float mWidth = 0.5f;
};

} // namespace Ondrel::JuceOndrelLib
