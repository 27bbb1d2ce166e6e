#pragma once

#include <juce_events/juce_events.h>

namespace Ondrel::JuceOndrelLib {

// What the sample browser posts to itself after deleting files shown in its
// own lists, so that the lists refresh once the current call has returned.
class SampleBrowserMessage : public juce::Message {
public:
    enum Kind : int { BankDeleted = 0, SampleDeleted = 1 };

    explicit SampleBrowserMessage(int kind) : mKind(kind) {}
    int GetKind() const { return mKind; }

private:
    int mKind;
};

} // namespace Ondrel::JuceOndrelLib
