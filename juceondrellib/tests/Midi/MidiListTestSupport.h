/*
 * Stands in for the plug-in's controller so MIDI learn can be tested without a host. LearnStore
 * keeps the learn state in plain fields and passes a target change on to the listeners. Assignment
 * calls are noted as text and then handed to the real base class, so lookups through Entry and
 * ParamAt see genuine results. HertzParameter makes a fake parameter whose text is in physical
 * units instead of a bare position.
 */
#pragma once

#include "Midi/IMidiAssignmentManager.h"
#include "mapping/PotardMappingVariant.h"
#include "UIBuilderTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace MidiTest {

using Ondrel::JuceOndrelLib::IMidiAssignmentManager;
using Ondrel::JuceOndrelLib::MidiAssignmentConfig;

// The configuration store with learn mode and learn target as the plug-in's
// controller keeps them: the target is told to the store's listeners. It
// records every assignment call with its host flag.
class LearnStore : public IMidiAssignmentManager {
public:
    static constexpr uint32_t kAssignmentChangedParamId = 9001;

    bool IsAftertouchController(int controller) const override { return controller == 128; }
    bool IsPitchBendController(int controller) const override { return controller == 129; }
    bool IsCompatibleLayout(int channels, int controllers) const override
    {
        return channels == 16 && controllers == 130;
    }
    bool IsMidiLearnActive() override { return learnActive; }
    void SetMidiLearnActive(bool on) override { learnActive = on; }
    uint32_t GetParamSelectedForMidiLearn() override { return learnTarget; }
    void SelectParamForMidiLearn(uint32_t paramId, bool flag) override
    {
        // The target is stored before the listeners run, so one that asks for the selected
        // parameter inside its callback already gets the new value.
        learnTarget = paramId;
        ForEachListener([&](IListener& listener) { listener.OnLearnTargetChanged(static_cast<int>(paramId), flag); });
    }
    uint32_t GetMidiAssignParamId() override { return 9000; }
    uint32_t GetAssignmentChangedParamId() override { return kAssignmentChangedParamId; }
    std::string GetParamName(uint32_t paramId) override { return "P" + std::to_string(paramId); }
    bool SetMIDICCAssigned(unsigned paramId, int controller, int channel, bool fallback, bool flag) override
    {
        // Noted before the base class decides, so a call it turns down still appears. The
        // arguments (5, 20, 1, false, true) give "assign 5 20 1 host"; the fallback flag is not
        // part of the text.
        calls.push_back("assign " + std::to_string(static_cast<int>(paramId)) + " " + std::to_string(controller) +
                        " " + std::to_string(channel) + (flag ? " host" : ""));
        return IMidiAssignmentManager::SetMIDICCAssigned(paramId, controller, channel, fallback, flag);
    }

    // Puts {controller, channel, paramId} assignments into a working configuration.
    void Assign(const std::vector<std::array<int, 3>>& assignments, bool fallback = false)
    {
        MidiAssignmentConfig& config = GetWorkingConfig(fallback);
        for (const auto& [controller, channel, paramId] : assignments)
            config.AddCCAssignment(controller, channel, paramId, false, false);
        // Runs once, after the whole batch. The entries go straight into the configuration and not
        // through SetMIDICCAssigned, so calls stays as it was.
        PublishLookup();
    }
    const Ondrel::JuceOndrelLib::CCAssignment* Entry(int controller, int channel, bool fallback = false) const
    {
        return GetWorkingConfig(fallback).FindCC(controller, channel);
    }
    int ParamAt(int controller, int channel, bool fallback = false) const
    {
        const auto* entry = Entry(controller, channel, fallback);
        // No entry reads as -1, which lets a test compare one number without a null check.
        return entry == nullptr ? -1 : entry->paramId;
    }

    bool learnActive = false;
    // All bits set, so the cast to int in SelectParamForMidiLearn would hand this value to
    // listeners as -1.
    uint32_t learnTarget = static_cast<uint32_t>(-1);
    std::vector<std::string> calls;
};

// A parameter shown in its own units: value = 20 + 80 × position, one decimal, " Hz".
inline OrvexTest::FakeParameter HertzParameter(const std::string& name, bool flipped = false)
{
    auto mapping = std::make_shared<Ondrel::MappingTools::PotardMappingVariant>();
    // With this range the middle position gives 20 + 80 × 0.5 = 60, shown with one decimal and the
    // unit.
    mapping->SetRange(20.0f, 100.0f);
    mapping->SetPrecision(1);
    mapping->SetFlipped(flipped);
    OrvexTest::FakeParameter parameter{name};
    parameter.unit = " Hz";
    parameter.label = "Osc ";
    parameter.mapping = std::move(mapping);
    return parameter;
}

} // namespace MidiTest
