#pragma once

#include "widgets/filterScreen/IFilterScreen.h"

#include <array>
#include <map>
#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

// "filterscreen_cluster": a bank of one to five identical filters spread
// round the cutoff ("Spread" 0..1, "NbFilters" index + 1) in seven modes:
// two peaking (drawn as linear gain above unity), two band-pass, two
// low-pass-plus-high-pass pairs and a notch in series. Each recompute sets
// the vertical range of the mode; the axis never adapts.
class ClusterFilterScreen : public IFilterScreen {
public:
    static constexpr int kModeRole = kFirstScreenRole;
    static constexpr int kSpreadRole = kFirstScreenRole + 1;
    static constexpr int kFilterCountRole = kFirstScreenRole + 2;
    static constexpr int kMaxFilters = 5;
    enum Mode : int { kPeak9 = 0, kPeak18 = 1, kBandPass12 = 2, kBandPass24 = 3, kLowHigh12 = 4, kLowHigh24 = 5,
                      kNotch24 = 6 };

    ClusterFilterScreen(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                        DeclarativeUI::ParamAttributesWithExpectedNames&& params);

    static std::unique_ptr<ClusterFilterScreen> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                       DeclarativeUI::SShared& shared);

    void ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& out) override;

    int GetMode() const { return mMode; }
    float GetSpread() const { return mSpread; }
    int GetFilterCount() const { return mFilterCount; }
    // The quality factor of the current mode and resonance knob.
    float GetQ() const;
    // The filters' centres of the last recompute (the first GetFilterCount are used).
    const std::array<float, kMaxFilters>& GetCentres() const { return mCentres; }

protected:
    void OnFilterParamChanged(ParamId id, bool& needsUpdate) override;

private:
    void ComputeBank(const std::vector<float>& frequencies, std::vector<float>& out, float q);
    void ComputeLowHighPair(const std::vector<float>& frequencies, std::vector<float>& out, float q) const;

    const std::map<std::string, int>& mModes;
    float mPeakGainScale;
    int mMode = kNotch24;
    float mSpread = 0.0f;
    int mFilterCount = 1;
    MappingTools::PotardMappingVariant mBandPassQMapping;
    MappingTools::PotardMappingVariant mLowHighQMapping;
    MappingTools::PotardMappingVariant mPeakQMapping;
    MappingTools::PotardMappingVariant mNotchQMapping;
    std::array<float, kMaxFilters> mCentres{};
};

} // namespace Ondrel::JuceOndrelLib
