#pragma once

// The least a VST 3 instrument does: notes from the event input played by eight sine voices into one
// stereo output, a volume parameter, and, while no voice sounds, zeros with the outputs' silence flags.
#include "BareVoice.h"

#include "VST3/SdkAdditions/SingleComponentEffect.h"

#include <array>

class BareSynth : public Steinberg::Vst::SingleComponentEffect {
public:
    // The class id the benchmarks and tests create (SdkInstance::kBareSynthClass).
    static constexpr const char* kClassId = "BareSynthInstrum";
    static constexpr Steinberg::Vst::ParamID kVolume = 0;

    static Steinberg::FUnknown* CreateInstance(void* context);

    Steinberg::tresult PLUGIN_API initialize(Steinberg::FUnknown* context) override;
    Steinberg::tresult PLUGIN_API setActive(Steinberg::TBool state) override;
    Steinberg::tresult PLUGIN_API setProcessing(Steinberg::TBool state) override;
    Steinberg::tresult PLUGIN_API process(Steinberg::Vst::ProcessData& data) override;

private:
    void ReadVolume(Steinberg::Vst::IParameterChanges* changes);
    void ReadNotes(Steinberg::Vst::IEventList* events);
    void NoteOn(Steinberg::int16 pitch, float velocity);
    void NoteOff(Steinberg::int16 pitch);
    void AllOff();

    std::array<BareVoice, 8> mVoices{};
    float mVolume = 1.0f;
};
