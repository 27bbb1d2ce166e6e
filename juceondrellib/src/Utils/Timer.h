#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace Ondrel::JuceOndrelLib {

// A message-thread juce::Timer that calls a function; stopped when destroyed.
class Timer : public juce::Timer {
public:
    Timer() = default;
    ~Timer() override;

    void timerCallback() override;

    std::function<void()> mCallback;
};

} // namespace Ondrel::JuceOndrelLib
