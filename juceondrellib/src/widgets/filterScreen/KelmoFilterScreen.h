#pragma once

#include "widgets/filterScreen/IFilterScreen.h"

#include <memory>

namespace Ondrel::JuceOndrelLib {

// "filterscreen_kelmo": a two-pole state-variable filter whose output morphs
// from low-pass (0) through notch (0.5) to high-pass (1), with a separate
// band-pass mode; "Mode" below 0.175 is the band-pass, above it the morph.
// Without a "Mode" parameter the slot "SetMode" takes "lp", "hp", "notch", "bp".
class KelmoFilterScreen : public IFilterScreen {
public:
    static constexpr int kModeRole = kFirstScreenRole;

    KelmoFilterScreen(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                      DeclarativeUI::ParamAttributesWithExpectedNames&& params);

    static std::unique_ptr<KelmoFilterScreen> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                     DeclarativeUI::SShared& shared);

    void ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& out) override;

    bool IsBandPass() const { return mBandPass; }
    float GetMorph() const { return mMorph; }

protected:
    void OnFilterParamChanged(ParamId id, bool& needsUpdate) override;

private:
    void SetModeByName(const std::string& name);

    bool mBandPass = false;
    float mMorph = 0.0f;
};

} // namespace Ondrel::JuceOndrelLib
