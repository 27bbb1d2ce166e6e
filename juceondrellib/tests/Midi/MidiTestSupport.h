/*
 * Turns what a configuration store does into text that tests can compare. RecordingListener
 * appends one line per notification to a shared list, so both content and order can be checked
 * once it is added to a store. The free functions build a configuration, put it in a store and
 * search the captured log for a message.
 */
#pragma once

#include "LogLines.h"
#include "Midi/MidiConfigManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace MidiTest {

using Ondrel::JuceOndrelLib::ConfigNameRecord;
using Ondrel::JuceOndrelLib::MidiAssignmentConfig;
using Ondrel::JuceOndrelLib::MidiConfigManager;

// Writes every notification it hears, in order.
class RecordingListener : public MidiConfigManager::IListener {
public:
    void OnMidiConfigChanged() override { events.push_back("config"); }
    void OnLearnTargetChanged(int paramId, bool fallback) override
    {
        // The flag is printed as a number: target 5 without fallback reads "target 5 0".
        events.push_back("target " + std::to_string(paramId) + " " + std::to_string(fallback));
    }
    void OnAssignmentChanged(unsigned paramId, int controller, int channel, bool fallback, float min,
                             float max) override
    {
        // The parameter id is cast to int so that an all-ones id prints as -1. Floats come out
        // with six decimals, as in "assignment 5 20 1 0 0.000000 1.000000".
        events.push_back("assignment " + std::to_string(static_cast<int>(paramId)) + " " +
                         std::to_string(controller) + " " + std::to_string(channel) + " " + std::to_string(fallback) +
                         " " + std::to_string(min) + " " + std::to_string(max));
    }
    void OnRangeChanged(int controller, int channel, bool fallback, float, float) override
    {
        // The two range values are left out, so a test that matches this line checks only which
        // controller, channel and list changed.
        events.push_back("range " + std::to_string(controller) + " " + std::to_string(channel) + " " +
                         std::to_string(fallback));
    }
    void OnRelativeChanged(int controller, bool fallback) override
    {
        events.push_back("relative " + std::to_string(controller) + " " + std::to_string(fallback));
    }
    void OnSpareNotification() override { events.push_back("spare"); }
    void OnFallbackConfigChanged() override { events.push_back("fallback"); }

    std::vector<std::string> events;
};

// A configuration of that name and flag with CC assignments {controller, channel, paramId}.
inline MidiAssignmentConfig MakeConfig(const std::string& name, bool factory,
                                       const std::vector<std::array<int, 3>>& assignments = {})
{
    MidiAssignmentConfig config;
    config.SetName(name);
    config.mIsFactory = factory;
    for (const auto& [controller, channel, paramId] : assignments)
        config.AddCCAssignment(controller, channel, paramId, false, false);
    return config;
}

inline void Store(MidiConfigManager& store, MidiAssignmentConfig config, bool fallbackList = false)
{
    // The record is taken from the configuration itself, so a test sets the name and the factory
    // flag once, in MakeConfig.
    store.StoreConfig(config.Record(), config, fallbackList);
}

// Whether a line of that category and level holds text.
inline bool HasLine(const LogLines& log, const std::string& category, int level, const std::string& text)
{
    // Category, level and text must match on one and the same line. The level has to be equal, not
    // just at least as severe, while the text may sit anywhere in the message.
    for (const LogLines::Line& line : log.Lines())
        if (line.category == category && line.level == CLog::LevelName(level) &&
            line.message.find(text) != std::string::npos)
            return true;
    return false;
}

} // namespace MidiTest
