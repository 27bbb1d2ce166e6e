#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "widgets/keyboards/IKeyboard.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class IButton;

// "soft-keyboard": a piano keyboard of button keys cloned from two template
// children (" White Key Template", " Black Key Template"). Key i plays the
// parameter list entry i + the start-note offset: a press writes the velocity
// of its height in the key, the release writes 0, a drag moves the sounding
// note from key to key. A key shows pressed while its parameter is above 0,
// so notes from elsewhere light it. The keys are laid out once, when the
// children are loaded; later sizes only scale them. Message thread only.
class SoftKeyboard : public DeclarativeUI::SmartComponent,
                     public DeclarativeUI::ISmartComponentListener,
                     public DeclarativeUI::IViewControlled,
                     public IKeyboard {
public:
    SoftKeyboard(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                 std::vector<DeclarativeUI::ParamId> ids, int keyCount);
    // Releases the notes still held (a keyboard closed during a press gets no mouse-up).
    ~SoftKeyboard() override;

    // --- ISmartComponentListener: the keys' mouse ------------------------------
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentMouseDown(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;

    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    // The share y / height of the key (blackKey and flag play no part here).
    int GetVelocity(int blackKey, bool flag, const int& y, const int& height) override;

    // --- SmartComponent ---------------------------------------------------------
    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void SetWidgetAttributes(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                             DeclarativeUI::SShared& shared) override;

    // The slot "SetStartNoteOffset": the keys play entries further on.
    void SetStartNoteOffset(int offset);

    int GetKeyCount() const { return mKeyCount; }
    int GetFirstMidiNote() const { return mFirstMidiNote; }
    int GetStartNoteOffset() const { return mStartNoteOffset; }
    bool IsStretched() const { return mStretch; }
    // The key of index i (0 the leftmost), null before the layout or out of range.
    IButton* GetKey(int index) const;
    DeclarativeUI::SmartComponent* GetKeysContainer() const { return mKeysContainer.get(); }
    // Key index -> index of the key sounding for that press (-1: none).
    const std::map<int, int>& GetHeldKeys() const { return mHeldKeys; }

protected:
    // The number of white notes among the keys (without the start-note offset).
    int CountWhiteKeys() const;

private:
    // The key's index; a component that is no key counts as key 0.
    int IndexOf(const DeclarativeUI::SmartComponent* component) const;
    // Writes the value to the parameter of entry index + offset; nothing (but the log) without one.
    void WriteKey(int index, float value, bool notify);
    // The key under q (keys container coordinates): black keys first, then white keys; -1 for none.
    int KeyAt(juce::Point<int> q) const;
    // A new key with the template's size and look, listened to, not yet placed.
    std::unique_ptr<IButton> CloneKey(IButton& keyTemplate, int index);

    IButton* mWhiteKeyTemplate = nullptr;
    IButton* mBlackKeyTemplate = nullptr;
    std::unique_ptr<DeclarativeUI::SmartComponent> mKeysContainer;
    // Keys by index, and their indexes by key.
    std::vector<IButton*> mKeys;
    std::vector<bool> mKeyIsBlack;
    std::map<const DeclarativeUI::SmartComponent*, int> mKeyTable;
    int mFirstMidiNote = 0;
    int mStartNoteOffset = 0;
    int mKeyCount;
    std::map<int, int> mHeldKeys;
    bool mStretch = true;
};

} // namespace Ondrel::JuceOndrelLib
