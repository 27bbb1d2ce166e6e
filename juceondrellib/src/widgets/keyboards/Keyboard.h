#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"
#include "widgets/keyboards/IKeyboard.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class IParameterControllerGenerator;
class SShared;
} // namespace DeclarativeUI

class KeyboardKey;

// "keyboard": a row of key pictures, one image button per MIDI note, from a
// folder whose file names give each key's note and position
// (key_<up|down>_<note>_bounds_<x start>_<x end>[_top|_bottom]). Key i (in
// note order) plays the parameter firstParamId + i: a press writes the
// velocity of its height, the release writes 0, a drag moves the sounding note
// from key to key. A key shows its pressed picture whenever its parameter is
// above 0. Message thread only.
class Keyboard : public DeclarativeUI::SmartComponent,
                 public DeclarativeUI::ISmartComponentListener,
                 public IKeyboard {
public:
    struct KeyEntry {
        std::string downImage, downBottomImage;
        int downX = -1;
        std::string upImage, upBottomImage;
        int upX = -1;
        KeyboardKey* key = nullptr;       // owned as a smart child
        KeyboardKey* bottomKey = nullptr; // split keys only
        int pressedX = 0, releasedX = 0, pressedWidth = 0, pressedHeight = 0, releasedWidth = 0, releasedHeight = 0;
    };
    struct PressedNote {
        int sentNote = 0;
        int refX = -1, refY = -1;
    };
    struct Options {
        int firstParamId = -1;
        int midiFirst = 0;
        bool transparency = false;
        bool adjustSpacing = false;
        int minimalSpacing = 0;
        float keyPosScale = 1.0f;
        int dragMargin = 10;
    };

    Keyboard(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator, const Options& options);
    // Releases the notes still held (a keyboard closed during a press gets no mouse-up).
    ~Keyboard() override;

    // Reads the attributes and scans the picture folder; creates no key. Failures throw Ondrel::CException.
    static std::unique_ptr<Keyboard> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                            DeclarativeUI::SShared& shared);
    // Adds one picture file (full path) to the keys; prefix is the folder written into the key's picture path.
    // Throws for a malformed name; ignores short names and notes outside the keyboard.
    void AddPictureFile(const std::string& fullPath, const std::string& prefix, int keyCount);

    // Creates, places and binds the keys (a keyboard without keys creates nothing), then lays them out.
    void InitAsynchronouslyAtTheEnd() override;
    void LayoutChildren() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentToggled(DeclarativeUI::SmartComponent* component) override;

    // r = y / height (doubled for a black key unless flag), 1/127..1, times 127.
    int GetVelocity(int blackKey, bool flag, const int& y, const int& height) override;

    void NoteOnMouse(uint32_t inKeyNum, int velocity, uint32_t inParentKey);
    void NoteOffMouse(uint32_t inParentKey);
    // The key of the note (and its bottom key) gets the rectangle of the state.
    void UpdateKeyBounds(uint32_t note, bool pressed);

    const std::map<uint32_t, KeyEntry>& GetKeys() const { return mKeys; }
    const std::map<uint32_t, PressedNote>& GetPressed() const { return mPressed; }
    bool IsSplit() const { return mSplitKeys; }

private:
    // Writes value to the note's key parameter inside an edit gesture, logged as a key click.
    void WriteKey(KeyboardKey& key, float value, bool notify);
    void AddKey(std::unique_ptr<KeyboardKey> key, int x, bool front);
    void StackSplitKeys();
    void AdjustSpacing();

    DeclarativeUI::IParameterControllerGenerator* mGenerator;
    std::map<uint32_t, KeyEntry> mKeys;
    std::map<uint32_t, PressedNote> mPressed;
    Options mOptions;
    int mXOffset = 0;
    bool mSplitKeys = false;
};

} // namespace Ondrel::JuceOndrelLib
