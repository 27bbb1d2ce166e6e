#pragma once

#include <string>

namespace Ondrel {
class PresetData;
class PresetValidationReport;
} // namespace Ondrel

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

// The per-instrument sound-design rules of the pack validation. Each rule
// applies to one catalogue id; findings go to the two reports (errors,
// warnings) and some rules repair the record in memory, setting `changed`.
// Missing float parameters read as 0 and are added with 0.
struct GuidelineContext {
    PresetValidationReport& errors;
    PresetValidationReport& warnings;
    PresetData& preset;
    bool& changed;

    // Adds the parameter with 0 when absent.
    float& Value(const char* name) const;
    void Warn(const char* text) const;
    void Warn(const std::string& text) const;
    void Fail(const char* text) const;
    // Looked up without adding; null when absent.
    const float* Find(const char* name) const;
    void Fail(const std::string& text) const;
    // Log only: preset name + ending.
    void LogModified(const char* ending = " (modified)") const;
    bool IsTemplate() const;
    // Last step of several rules: reports a non-zero mod wheel.
    void CheckModWheel() const;
};

// Runs every rule in order; rules of other instruments do nothing.
void CheckPresetGuidelines(PresetValidationReport& errors, PresetValidationReport& warnings, PresetData& preset,
                           bool& changed);

namespace GuidelineRules {
void CheckOrganFxSlots(const GuidelineContext& context);
void CheckEnsembleVolumes(const GuidelineContext& context);
void CheckMatrixLfoToCutoff(const GuidelineContext& context);
void CheckLayeredSynthModWheel(const GuidelineContext& context);
void CheckLfoRouting(const GuidelineContext& context);
void CheckMatrixLine1Lfo(const GuidelineContext& context);
void CheckSustainAndChorus(const GuidelineContext& context);
void CheckEnvelopeAmounts(const GuidelineContext& context);
void CheckVoiceModSlots(const GuidelineContext& context);
void CheckVoiceSlotCount(const GuidelineContext& context);
void CheckDefaultMacroNames(const GuidelineContext& context);
void CheckEqualizerDefaults(const GuidelineContext& context);
void CheckHostMacrosAndFx(const GuidelineContext& context);
void CheckWavetableGuidelines(const GuidelineContext& context);
void CheckModWheelFxAndVoices(const GuidelineContext& context);
// The version index (0 to 3) of the wavetable synthesizer's source tables.
int WavetableVersionIndex(const std::string& version);
} // namespace GuidelineRules

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
