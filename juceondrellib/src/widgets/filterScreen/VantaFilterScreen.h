#pragma once

#include "widgets/filterScreen/IFilterScreen.h"

#include <memory>

namespace Ondrel::JuceOndrelLib {

// "filterscreen_vanta": a two-pole high-pass ("Type" 0) or low-pass (1)
// whose damping 2 - k falls as the resonance knob turns (k = 2 at most),
// plotted as 10 log10 |H| (half the dB figure of the magnitude).
class VantaFilterScreen : public IFilterScreen {
public:
    static constexpr int kTypeRole = kFirstScreenRole;
    enum Type : int { kHighPass = 0, kLowPass = 1 };

    VantaFilterScreen(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                      DeclarativeUI::ParamAttributesWithExpectedNames&& params);

    static std::unique_ptr<VantaFilterScreen> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                     DeclarativeUI::SShared& shared);

    void ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& out) override;

    int GetType() const { return mType; }
    // The resonance term k of the current knob position and type (0 .. 2).
    float GetK() const;

protected:
    void OnFilterParamChanged(ParamId id, bool& needsUpdate) override;

private:
    int mType = kLowPass;
    MappingTools::PotardMappingVariant mQMapping;
};

} // namespace Ondrel::JuceOndrelLib
