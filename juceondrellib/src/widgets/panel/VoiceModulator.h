#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// "voicemodulator": a row of indicator children, one of which takes the
// "active-color" as its foreground while a parameter reports activity; all
// go back 300 ms after the last activity. Per voice (several parameters, one
// per voice, consecutive ids): child i lights when voice i's parameter is
// exactly 1.0. Single (one parameter): child round(value x (n - 1)) lights.
// Draws nothing itself; ignores changes while hidden or without children.
class VoiceModulator : public DeclarativeUI::SmartComponent,
                       public DeclarativeUI::IViewControlled,
                       private juce::Timer {
public:
    static constexpr int kDarkenDelayMs = 300;

    VoiceModulator(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                   const std::vector<DeclarativeUI::ParamId>& ids, bool perVoice, juce::Colour activeColour);
    ~VoiceModulator() override;

    static std::unique_ptr<VoiceModulator> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                  DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;

    bool IsLit(int child) const { return mLit.at(static_cast<std::size_t>(child)); }
    bool IsDarkenPending() const { return isTimerRunning(); }
    // What the timer does when it fires: every lit child gets its colour back.
    void timerCallback() override;

private:
    DeclarativeUI::SmartComponent& Child(int index) const;
    void Light(int index);
    void Unlight(int index);

    juce::Colour mSavedColour;
    juce::Colour mActiveColour;
    int64_t mFirstParamId;
    bool mPerVoice;
    int mLastIndex = -1;
    std::vector<bool> mLit;
};

} // namespace Ondrel::JuceOndrelLib
