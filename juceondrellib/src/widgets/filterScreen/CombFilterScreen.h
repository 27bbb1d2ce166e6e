#pragma once

#include "widgets/filterScreen/IFilterScreen.h"

#include <memory>

namespace Ondrel::JuceOndrelLib {

// "filterscreen_comb": the power response of a feedback comb
// (y[n] = x[n] + g y[n - T]) or a feed-forward one (y[n] = x[n] + g x[n - T])
// with the delay T = 1 / "Freq". Drags move "Freq_Cont" and "Gain_Cont".
class CombFilterScreen : public IFilterScreen {
public:
    static constexpr int kFreqRole = kFirstScreenRole;
    static constexpr int kFreqControlRole = kFirstScreenRole + 1;
    static constexpr int kGainRole = kFirstScreenRole + 2;
    static constexpr int kGainControlRole = kFirstScreenRole + 3;
    static constexpr int kFeedForwardRole = kFirstScreenRole + 4;

    CombFilterScreen(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                     DeclarativeUI::ParamAttributesWithExpectedNames&& params, bool withQ);

    static std::unique_ptr<CombFilterScreen> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                    DeclarativeUI::SShared& shared);

    void ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& out) override;
    ParamId GetHorizontalDragParamIdx() const override { return RoleParamId(kFreqControlRole); }
    ParamId GetVerticalDragParamIdx() const override { return RoleParamId(kGainControlRole); }

    float GetFreq() const { return mFreq; }
    float GetGain() const { return mGain; }
    bool IsFeedForward() const { return mFeedForward; }

protected:
    void OnFilterParamChanged(ParamId id, bool& needsUpdate) override;

private:
    MappingTools::PotardMappingVariant mFreqMapping;
    float mFreq = 0.0f;
    MappingTools::PotardMappingVariant mGainMapping;
    float mGain = 0.0f;
    bool mWithQ;
    bool mFeedForward = false;
};

} // namespace Ondrel::JuceOndrelLib
