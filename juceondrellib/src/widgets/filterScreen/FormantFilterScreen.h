#pragma once

#include "widgets/filterScreen/IFilterScreen.h"

#include <array>
#include <memory>

namespace Ondrel::JuceOndrelLib {

// "filterscreen_formant": four band-pass formants interpolated between the
// five vowel rows of a formant table, shifted in frequency by "FreqShift"
// and sharpened by "Q"; "Vowel" (0..1) walks the rows. Drags move
// "FreqShift_Cont" and "Q_Cont".
class FormantFilterScreen : public IFilterScreen {
public:
    static constexpr int kFreqShiftRole = kFirstScreenRole;
    static constexpr int kFreqShiftControlRole = kFirstScreenRole + 1;
    static constexpr int kQRole = kFirstScreenRole + 2;
    static constexpr int kQControlRole = kFirstScreenRole + 3;
    static constexpr int kVowelRole = kFirstScreenRole + 4;
    static constexpr std::size_t kFormants = 4;

    FormantFilterScreen(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                        DeclarativeUI::ParamAttributesWithExpectedNames&& params);

    static std::unique_ptr<FormantFilterScreen> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                       DeclarativeUI::SShared& shared);

    void ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& out) override;
    ParamId GetHorizontalDragParamIdx() const override { return RoleParamId(kFreqShiftControlRole); }
    ParamId GetVerticalDragParamIdx() const override { return RoleParamId(kQControlRole); }

    float GetFreqShift() const { return mFreqShift; }
    float GetQ() const { return mQ; }
    float GetVowel() const { return mVowel; }
    // The formants of the last computed response.
    const std::array<float, kFormants>& GetFormantFreqs() const { return mFormantFreqs; }
    const std::array<float, kFormants>& GetFormantQs() const { return mFormantQs; }
    const std::array<float, kFormants>& GetFormantGains() const { return mFormantGains; }

protected:
    void OnFilterParamChanged(ParamId id, bool& needsUpdate) override;

private:
    void InterpolateFormants();

    float mFreqShift = 0.0f;
    float mQ = 0.0f;
    float mVowel = 0.0f;
    std::array<float, kFormants> mFormantFreqs{};
    std::array<float, kFormants> mFormantQs{};
    std::array<float, kFormants> mFormantGains{};
};

} // namespace Ondrel::JuceOndrelLib
