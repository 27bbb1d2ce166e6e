#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <vector>

namespace Ondrel::WrapperLib {

class BaseController;

// Notes from the computer keyboard in the standalone application: fifteen
// letter keys play the notes 48-62 (shifted by octaves with Z and X) through
// the controller's keyboard-note parameters. Held notes are released when
// their key goes up, when the editor loses the focus or a popup menu takes it.
class ComputerKeyboard : public juce::Timer {
public:
    static constexpr int kTimerPeriodMs = 50;
    static constexpr int kOctaveDownKey = 6; // Z
    static constexpr int kOctaveUpKey = 7;   // X
    static constexpr int kLowestOctave = -3;
    static constexpr int kHighestOctave = 2;
    static constexpr float kNoteOnValue = 100.0f / 127.0f;

    struct KeyEntry {
        int32_t virtualKey;
        int32_t note;
        bool held = false;
        int32_t keyCode = -1;
    };

    ComputerKeyboard(BaseController* controller, bool isStandalone, bool isInstrument);
    ~ComputerKeyboard() override;

    // The macOS virtual key code of the letter keys the table uses (-1 for any
    // other): on Linux the letter of the press stands for the physical key.
    static int VirtualKeyOf(const juce::KeyPress& key);
    // Writes one keyboard-note parameter (nothing when the instrument has none).
    static void PlayKeyboardNote(BaseController* controller, int note, bool on);

    // Standalone, an instrument, and no modifier key held now.
    bool IsActive() const;
    // Note input of one press: true when an octave changed or the key plays a note.
    bool HandleKeyPress(const juce::KeyPress& key);
    // Releases the held keys that are no longer down.
    void ReleaseKeysUp();
    void ReleaseAll();

    int GetOctave() const { return mOctave; }
    const std::vector<KeyEntry>& GetKeys() const { return mKeys; }
    void timerCallback() override;

private:
    // Releases held notes when a popup menu takes the focus.
    class GlobalMouseHandler : public juce::FocusChangeListener {
    public:
        explicit GlobalMouseHandler(ComputerKeyboard& owner) : mOwner(owner) {}
        void globalFocusChanged(juce::Component* focused) override;

    private:
        ComputerKeyboard& mOwner;
    };

    void Release(KeyEntry& entry);

    BaseController* mController;
    int32_t mOctave = 0;
    std::vector<KeyEntry> mKeys;
    bool mIsStandalone;
    bool mIsInstrument;
    GlobalMouseHandler mFocusListener{*this};
};

} // namespace Ondrel::WrapperLib
