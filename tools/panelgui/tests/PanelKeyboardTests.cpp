// The panel's keyboard on the real controller and engine: the contents file's
// note run, the shipped soft keyboard bound to it, a click that writes its note
// until released (no host edit, no modified preset), keys that play their
// notes, and a host state saved during a press that holds no key once restored.
// The default patch drones (its amplifier is not gated by the keyboard): the
// engine's keyboard pitch shows the note.
// Read before the fixture, which brings X11's macros.
#include "HostProcessDataFakes.h"
#include "OndrelProcessor/PlugInHandler.h"
#include "OndrelProcessor/PlugInsManager.h"
#include "VST3/ControllerAudioPath.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include "PanelEngineFixture.h"

#include "ControllerAudioTestSupport.h"

#include "OndrelProcessor/MidiDataByte.h"
#include "VST3/BaseController.h"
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

// The keys play their notes: G then the C above give pitches a fourth apart (4 / 3), which no harmonic of
// one tone can fake.
TEST_F(PanelKeyboard, TheKeysPlayTheirNotes)
{
    SetValue("DEPTH_VIBRATO", 0.0); // a steady pitch
    JucedBaseView* view = Open();
    ASSERT_NE(view, nullptr);
    // The pitch once it has settled (the patch glides from note to note): two half-seconds in a row agree.
    const auto settledPitchNear = [this](double frequency) {
        double last = StrongestNear(Render(0.5), frequency, 48000.0);
        for (int round = 0; round < 40; ++round) {
            const double next = StrongestNear(Render(0.5), frequency, 48000.0);
            if (std::abs(next - last) < 0.3)
                return next;
            last = next;
        }
        return last;
    };
    const auto play = [this](int note) {
        IButton& key = KeyOf(note);
        key.mouseDown(MouseAt(key, {5.0f, 60.0f}));
        key.mouseUp(MouseAt(key, {5.0f, 60.0f}));
    };
    // The first key wakes the engine's keyboard; the two after it give the interval of their notes.
    play(60);
    settledPitchNear(kC4Fundamental);
    play(67);
    const double g4 = settledPitchNear(kC4Fundamental * 1.4983);
    play(72);
    const double c5 = settledPitchNear(kC4Fundamental * 2.0);
    EXPECT_NEAR(c5, kC4Fundamental * 2.0, kC4Fundamental * 0.02) << "the patch's C of the key 72";
    EXPECT_NEAR(c5 / g4, 1.3348, 0.01) << g4 << " then " << c5 << ": a fourth";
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
