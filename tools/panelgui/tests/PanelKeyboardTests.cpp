// The panel's keyboard on the real controller and engine: the contents file's
// note run, the shipped soft keyboard bound to it, a click that writes its note
// until released (no host edit, no modified preset), a held key that plays
// through the plug-in, and a host state saved during a press that holds no key once restored.
// The default patch drones (its amplifier is not gated by the keyboard): the
// engine's keyboard pitch shows the note.
// Read before the fixture, which brings X11's macros.
#include "HostProcessDataFakes.h"
#include "OndrelProcessor/plugins/PlugInHandler.h"
#include "OndrelProcessor/plugins/PlugInsManager.h"
#include "VST3/controller/ControllerAudioPath.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include "PanelEngineFixture.h"

#include "ControllerAudioTestSupport.h"

#include "OndrelProcessor/content/MidiDataByte.h"
#include "VST3/controller/BaseController.h"
#include "widgets/buttons/IButton.h"
#include "widgets/keyboards/SoftKeyboard.h"

#include "public.sdk/source/common/memorystream.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace PanelTest;
using Ondrel::JuceOndrelLib::IButton;
using Ondrel::JuceOndrelLib::IKeyboard;
using Ondrel::JuceOndrelLib::SoftKeyboard;

namespace {

constexpr int kLowestKey = 36;

juce::MouseEvent MouseAt(juce::Component& component, juce::Point<float> position)
{
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), position,
                            juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component,
                            &component, now, position, now, 1, false);
}

} // namespace

class PanelKeyboard : public PanelOnEngine {
protected:
    SoftKeyboard& Keyboard() { return Widget<SoftKeyboard>("Keyboard"); }
    IButton& KeyOf(int note) { return *Keyboard().GetKey(note - kLowestKey); }
    uint32_t NoteId(int note) { return IdOf("KeyboardNote" + std::to_string(note + 1)); }
    // The left channel of seconds of blocks, the message thread's work in between.
    std::vector<float> Render(double seconds)
    {
        std::vector<float> left;
        const int blocks = static_cast<int>(std::ceil(seconds * 48000.0 / 256.0));
        for (int n = 0; n < blocks; ++n) {
            Play(1);
            left.insert(left.end(), mBlock.left.begin(), mBlock.left.end());
        }
        return left;
    }
};

TEST_F(PanelKeyboard, TheContentsFileDeclaresTheNoteRunAndThePanelBindsItsKeysToIt)
{
    EXPECT_FALSE(mLog.Contains("[XML] One parameter KeyboardNote is defined"));
    const uint32_t first = IdOf("KeyboardNote1");
    for (int note = 0; note < 128; ++note)
        ASSERT_EQ(NoteId(note), first + static_cast<uint32_t>(note)) << note;
    const auto& descriptor = Descriptors().GetDescriptor(NoteId(60));
    EXPECT_FALSE(descriptor.HasFlag(Ondrel::WrapperLib::ParamFlags::kSavedInState));
    EXPECT_FALSE(descriptor.HasFlag(Ondrel::WrapperLib::ParamFlags::kSavedInPreset));
    EXPECT_FALSE(descriptor.HasFlag(Ondrel::WrapperLib::ParamFlags::kMidiAssignable));
    EXPECT_TRUE(descriptor.HasFlag(Ondrel::WrapperLib::ParamFlags::kNotSetModified));
    EXPECT_FLOAT_EQ(descriptor.mDefaultValue.GetFloat(), 0.0f);

    JucedBaseView* view = Open();
    ASSERT_NE(view, nullptr);
    SoftKeyboard& keyboard = Keyboard();
    EXPECT_EQ(keyboard.GetKeyCount(), 61);
    EXPECT_EQ(keyboard.GetFirstMidiNote(), kLowestKey);
    ASSERT_EQ(keyboard.GetEntries().size(), 61u);
    EXPECT_EQ(keyboard.GetEntries().front().paramId, NoteId(36));
    EXPECT_EQ(keyboard.GetEntries().back().paramId, NoteId(96));
    // Below the modules, across the panel.
    const juce::Rectangle<int> bounds = Root().getLocalArea(&keyboard, keyboard.getLocalBounds());
    EXPECT_EQ(bounds.getY(), 1125);
    EXPECT_GT(bounds.getWidth(), 1700);
    Close(view);
}

TEST_F(PanelKeyboard, AClickOnAKeyWritesItsNoteUntilItIsReleased)
{
    JucedBaseView* view = Open();
    ASSERT_NE(view, nullptr);
    Render(0.1);
    ASSERT_FALSE(mController->GetPresetManager()->IsCurrentPresetModified());
    mHandler.Clear();
    IButton& key = KeyOf(60);
    const float middle = static_cast<float>(key.getHeight()) / 2.0f;
    key.mouseDown(MouseAt(key, {5.0f, middle}));
    const float written = ValueOf(NoteId(60)).GetFloat();
    const int velocity = IKeyboard::VelocityOfShare(middle / static_cast<float>(key.getHeight()));
    EXPECT_FLOAT_EQ(written, static_cast<float>(velocity) * IKeyboard::kVelocityStep);
    // The engine gets the velocity exactly: the note path rounds the GUI's value back to it.
    EXPECT_EQ(Ondrel::WrapperLib::ToMidiDataByte(written), velocity);
    EXPECT_TRUE(key.GetToggleState());
    Render(0.2);

    key.mouseUp(MouseAt(key, {5.0f, middle}));
    EXPECT_FLOAT_EQ(ValueOf(NoteId(60)).GetFloat(), 0.0f);
    EXPECT_FALSE(key.GetToggleState());
    Render(0.2);
    EXPECT_FLOAT_EQ(ValueOf(NoteId(60)).GetFloat(), 0.0f) << "the note off echoes back as 0";
    // Internal parameters: the host sees no edit, and the preset stays unmodified.
    for (const std::string& call : mHandler.Calls())
        EXPECT_EQ(call.find("perform"), std::string::npos) << call;
    EXPECT_FALSE(mController->GetPresetManager()->IsCurrentPresetModified());
    Close(view);
}

// A held key plays through the plug-in: the patch's pitch leaves the note it stands on (the pitch each key
// gives is checked on the engine by the controller's keyboard-note tests). The engine may hold the first
// notes back while it settles after the start: a generous bound.
TEST_F(PanelKeyboard, AHeldKeyPlaysItsNote)
{
    SetValue("DEPTH_VIBRATO", 0.0); // a steady pitch
    JucedBaseView* view = Open();
    ASSERT_NE(view, nullptr);
    const double c5 = kC4Fundamental * 2.0;
    const auto pitch = [this, c5] { return StrongestNear(Render(0.5), c5, 48000.0); };
    const double idle = pitch();
    IButton& key = KeyOf(72);
    key.mouseDown(MouseAt(key, {5.0f, 60.0f}));
    double heard = pitch();
    for (int round = 0; round < 20 && std::abs(heard - idle) < idle * 0.02; ++round)
        heard = pitch();
    EXPECT_GT(std::abs(heard - idle), idle * 0.02) << "the held key moved the pitch from " << idle;
    key.mouseUp(MouseAt(key, {5.0f, 60.0f}));
    Close(view);
}

// The note parameters are kept out of the host state: a state saved during a press restores no held key.
TEST_F(PanelKeyboard, AHostStateSavedWhileAKeyIsHeldRestoresWithNoKeyHeld)
{
    JucedBaseView* view = Open();
    ASSERT_NE(view, nullptr);
    IButton& key = KeyOf(60);
    key.mouseDown(MouseAt(key, {5.0f, 50.0f}));
    Render(0.1);
    Steinberg::IPtr<Steinberg::MemoryStream> state(new Steinberg::MemoryStream, false);
    ASSERT_EQ(mController->getState(state), Steinberg::kResultOk);
    key.mouseUp(MouseAt(key, {5.0f, 50.0f}));
    Render(0.1);
    state->seek(0, Steinberg::IBStream::kIBSeekSet, nullptr);
    EXPECT_EQ(mController->setState(state), Steinberg::kResultOk);
    Render(0.1);
    EXPECT_FLOAT_EQ(ValueOf(NoteId(60)).GetFloat(), 0.0f);
    EXPECT_FALSE(key.GetToggleState());
    Close(view);
}

// The host's notes (through the process call) light their keys once the processor host's timer has ticked,
// and their note offs release them.
TEST_F(PanelKeyboard, NotesFromTheHostLightTheirKeys)
{
    JucedBaseView* view = Open();
    ASSERT_NE(view, nullptr);
    IButton& key = KeyOf(64);
    ASSERT_FALSE(key.GetToggleState());
    for (const bool on : {true, false}) {
        Steinberg::Vst::Event note{};
        note.type = on ? Steinberg::Vst::Event::kNoteOnEvent : Steinberg::Vst::Event::kNoteOffEvent;
        (on ? note.noteOn.pitch : note.noteOff.pitch) = 64;
        (on ? note.noteOn.velocity : note.noteOff.velocity) = on ? 0.8f : 0.0f;
        mBlock.events.mEvents.push_back(note);
        Play(1);
        mBlock.events.mEvents.clear();
        EXPECT_TRUE(PumpUntil([&] { return key.GetToggleState() == on; })) << (on ? "note on" : "note off");
        EXPECT_FALSE(KeyOf(65).GetToggleState());
    }
    Close(view);
}
