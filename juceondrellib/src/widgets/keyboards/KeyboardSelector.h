#pragma once

#include "DeclarativeUI/views/IViewControlledWithParamList.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
}

// The settings of a keyboard selector, read once from its element.
struct KeyboardSelectorAttributes {
    uint8_t mNbKeys = 0;
    uint8_t mFirstKey = 0;
    float mBlackHeight = 0.5f; // share of the key height
    float mBlackWidth = 0.7f;  // share of a white key's width
    int mBlackInset = 1;
    bool mFillBlackNotes = true;
    bool mBlackActiveContour = true;
    juce::Colour mWhiteInactive, mWhiteActive, mBlackInactive, mBlackActive;
    juce::Colour mWhitePressedActive, mWhitePressedInactive, mBlackPressedActive, mBlackPressedInactive;
    juce::Colour mRootInactive, mRootActive;
    juce::Colour mCBorder{0x00000000u};
    juce::Colour mFading{0x00FFFFFFu};
    juce::Colour mFadingBar{0x00FFFFFFu};
    bool mRealKeyboard = false;
    bool mHideWhenAllRange = false;
    bool mMouseInteraction = true;
    bool mConstantSpacing = false;
};

// "keyboardselector": a keyboard of up to 128 keys showing a note zone (two
// parameters), a root note and fade ramps at both ends of the zone, edited by
// dragging the zone's edges, the whole zone, the root marker or the fade
// points in a bar above the keys. As a real keyboard ("is-real-kbd") every
// key is a parameter of its own (NotePressed + k): a press writes 1, the
// release 0, and keys above 0 are drawn pressed. Geometry is computed at
// layout time; painting only reads it. Message thread only.
class KeyboardSelector : public DeclarativeUI::SmartComponent,
                         public DeclarativeUI::IViewControlledWithParamList,
                         public KeyboardSelectorAttributes {
public:
    enum Role { FirstNote = 0, LastNote, RootNote, LowFading, HighFading, NotePressed, kRoleCount };
    enum Mode { kLowEdge = 0, kHighEdge = 1, kRoot = 2, kLowFade = 3, kHighFade = 4, kWholeZone = 7 };
    static constexpr uint8_t kNoNote = 255;
    // By note modulo 12: the step to the next white key and to the next black key.
    static constexpr int kNextWhite[12] = {2, 1, 2, 1, 1, 2, 1, 2, 1, 2, 1, 1};
    static constexpr int kNextBlack[12] = {1, 2, 1, 3, 2, 1, 2, 1, 2, 1, 3, 2};

    // Throws Ondrel::CException (the name, then the reason) for a keyboard or binding that cannot work.
    KeyboardSelector(const std::string& name, const DeclarativeUI::ParamAttributesWithExpectedNames& parameters,
                     const KeyboardSelectorAttributes& attributes);
    ~KeyboardSelector() override;

    static std::unique_ptr<KeyboardSelector> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                    DeclarativeUI::SShared& shared);
    static const std::vector<std::string>& ExpectedNames();

    // Value and note: trunc(value x 128) within 0..127, and note x 1/127.
    static uint8_t NoteOfValue(float value);
    static float ValueOfNote(int note);
    static bool IsWhite(int note);
    // White keys among count notes from start.
    static int CountWhiteKeys(int start, int count);

    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;
    void LayoutChildren() override;
    void PaintContent(juce::Graphics& g) override;

    void mouseMove(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;

    virtual void LayoutKeys();
    virtual void LayoutRootMarker();
    virtual void DrawWhiteKeys(juce::Graphics& g);
    virtual void DrawBlackKeys(juce::Graphics& g);
    virtual void DrawRootMarker(juce::Graphics& g);
    virtual void DrawFading(juce::Graphics& g);

    // The key under x (black keys win over the white keys they overlap); right of the keys, the last key.
    uint8_t NoteAt(int x) const;
    // The mode the pointer takes and, with a button down, the parameter it writes.
    void HandleZoneMouse(juce::Point<int> position, bool dragging, bool buttonDown);
    void PressRealKey(int x);

    // The slots.
    void SetActiveZone(int low, int high);
    void SetActiveNote(int note) { SetActiveZone(note, note); }
    void SetBlackActiveColor(const std::string& text);
    void SetWhiteActiveColor(const std::string& text);
    void SetAllPressedColor(const std::string& text);
    // A hexadecimal ARGB text ("0x" allowed); transparent white when it does not parse.
    static juce::Colour ColourOfText(const std::string& text);

    int GetMode() const { return mMode; }
    uint8_t GetZoneLow() const { return mZoneLow; }
    uint8_t GetZoneHigh() const { return mZoneHigh; }
    uint8_t GetFadeLow() const { return mFadeLow; }
    uint8_t GetFadeHigh() const { return mFadeHigh; }
    uint8_t GetRootNote() const { return mRootNote; }
    uint8_t GetHeldKey() const { return mPressedRealKey; }
    bool IsPressed(int note) const { return note >= 0 && note < 128 && mPressedNotes.test(static_cast<std::size_t>(note)); }
    float GetFadingBarFraction() const { return mFadingBarFraction; }
    const juce::Rectangle<int>& GetKeyRect(int note) const;
    const juce::Rectangle<int>& GetRootMarkerRect() const { return mRootMarker; }
    int GetRoleId(Role role) const { return mRoleIds[role]; }
    int LastKey() const { return mFirstKey + mNbKeys - 1; }

private:
    bool IsBound(Role role) const { return mRoleIds[role] >= 0; }
    DeclarativeUI::ParamId RoleId(Role role) const { return static_cast<DeclarativeUI::ParamId>(mRoleIds[role]); }
    uint8_t RoleNote(Role role);
    // Writes value with notification when it differs from the parameter's; whether it wrote.
    bool WriteIfChanged(Role role, float value);
    bool OnKeyboard(int note) const { return note >= mFirstKey && note <= LastKey(); }
    bool InZone(int note) const { return note >= mZoneLow && note <= mZoneHigh; }
    void SetCursorForMode();
    void RegisterSignalsAndSlots();
    void DrawBlackKey(juce::Graphics& g, int note, bool inZone);
    void DrawZoneContour(juce::Graphics& g, int note, int colourIndex, int side);
    // Key area height as painted.
    float KeyAreaHeight() const;

    std::vector<int> mRoleIds;
    DeclarativeUI::ParamId mUpdatingParameter = DeclarativeUI::kNoParamId;
    uint8_t mZoneLow = 0, mZoneHigh = 127;
    uint8_t mFadeLow = 0, mFadeHigh = 127;
    uint8_t mRootNote = kNoNote;
    uint8_t mWhiteKeyCount = 0;
    int mMode = kLowEdge;
    bool mZoneDragArmed = false;
    uint8_t mLastDragNote = 0;
    float mFadingBarFraction = 0.0f;
    std::bitset<128> mPressedNotes;
    uint8_t mPressedRealKey = kNoNote;
    std::array<juce::Rectangle<int>, 128> mKeyRects{};
    juce::Rectangle<int> mRootMarker;
    DeclarativeUI::NamedSignal<void(int, int)> mActiveZoneDragged;
    DeclarativeUI::NamedSignal<void(int)> mRootNoteDragged;
};

} // namespace Ondrel::JuceOndrelLib
