#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/component/SmartComponent.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace juce {
class PopupMenu;
} // namespace juce

namespace Ondrel {
class IPresetManager;
} // namespace Ondrel

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
template <typename Sig>
class NamedSignal;
} // namespace DeclarativeUI

class ButtonBase;
class PresetBrowserController;
class TextBox;

// The combo box of the save dialogs: a text box (the child whose name holds
// "text") and a button (the child whose name holds "button"). The button, or
// in types mode the text box too, opens a menu filled from the preset
// browser: the banks, or one submenu of subtypes per type with a " + New"
// entry through which a new subtype name is typed. The owner reads the text
// box and, for types, the chosen type. Message thread only.
class BrowserCombobox : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener {
public:
    enum Mode : int { kTypes = 0, kBanks = 1, kNone = 2 };
    // The entry that opens a new subtype under its type.
    static constexpr const char* kNewEntry = " + New";

    // Throws std::runtime_error when the manager has no browser controller.
    BrowserCombobox(const std::string& name, IPresetManager& presetManager, bool fixedButtonWidth);
    ~BrowserCombobox() override;

    // The creator of "browsercombobox"; a null manager has no browser controller either.
    static std::unique_ptr<BrowserCombobox> Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                   DeclarativeUI::SShared& shared, IPresetManager* presetManager);

    // --- juce::Component and SmartComponent ------------------------------------------
    void enablementChanged() override;
    bool keyPressed(const juce::KeyPress& key) override;
    void focusGained(FocusChangeType cause) override;
    void focusLost(FocusChangeType cause) override;
    void UpdateAfterChildrenLoading() override;
    // The text goes to the text box.
    void SetText(std::string_view text) override;

    // --- ISmartComponentListener (the text box and the button) -------------------------
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* component,
                                       const juce::MouseEvent& event) override;
    void onSmartComponentTextEditing(DeclarativeUI::SmartComponent* component, bool validated) override;
    bool onSmartComponentArrowKey(DeclarativeUI::SmartComponent* component, bool up) override;
    // Return in the text box is the combo box's own Return for its listeners.
    void onSmartComponentReturnKey(DeclarativeUI::SmartComponent* component) override;

    // Rebuilds the menu's entries for the mode (the types or the banks).
    void LoadItems();
    // The slots "SetEllipsis" and "SetNoEllipsis": the text box gives up (takes
    // back) the combo box's height for the ellipsis display.
    void SetEllipsis();
    void SetNoEllipsis();
    // The text box commits, leaves edit mode and is disabled ("TextIsEditable" 0).
    void StopTextEditing();
    // Types mode: the type the text's subtype belongs to (also the one an
    // emptied text falls back to), as a chosen menu entry sets it.
    void SetChosenType(const std::string& type);
    // No type chosen and no entry picked: the owner derives the type itself.
    void ClearChosenType();
    // Types mode: the text box takes a typed type or subtype name whenever the combo box is enabled
    // (a click on it edits, the button and Down open the menu); the owner reads what the name is.
    void SetTypesTyped(bool typed);

    TextBox* GetTextBox() const { return mTextBox; }
    ButtonBase* GetButton() const { return mButton; }
    const std::string& GetCurrentType() const { return mCurrentType; }
    int GetMode() const { return mMode; }
    int GetSelectedIndex() const { return mSelectedIndex; }
    bool IsNewEntry() const { return mNewEntry; }
    bool IsEllipsisApplied() const { return mEllipsis; }
    const std::vector<std::string>& GetItems() const { return mItems; }
    const std::vector<std::string>& GetSubtypes() const { return mSubtypes; }

protected:
    bool RegisterSignalImpl(const std::string& name) override;
    bool RegisterSlotImpl(const std::string& name) override;

private:
    // The menu of the mode, shown under the combo box; its choice comes back
    // asynchronously (no modal loops in a plug-in).
    void ShowMenu();
    juce::PopupMenu BuildBankMenu() const;
    juce::PopupMenu BuildTypeMenu();
    void ApplyBankChoice(int result);
    void ApplyTypeChoice(int result);
    // The chosen entry becomes the text, announced as a validated edit.
    void ChooseText(const std::string& text);
    // Types mode: the text box opens for a new subtype name.
    void StartNewEntryEditing();
    void SetTextEditable(bool editable);
    void ClickButton();
    // The text box gives (shrink) or takes back the combo box's height; the
    // button, unless its width is fixed, becomes as wide as the combo box is high.
    void ResizeForEllipsis(bool shrink);
    bool TextEllipsizes() const;
    // The ellipsis widths for the enablement, once per change of it.
    void FitWidthsToEnablement(bool blocked);

    PresetBrowserController* mController = nullptr;
    IPresetManager* mPresetManager = nullptr;
    TextBox* mTextBox = nullptr;
    ButtonBase* mButton = nullptr;
    bool mEllipsis = false;
    int mSelectedIndex = -1;
    bool mNewEntry = false;
    std::vector<std::string> mItems;
    std::vector<std::string> mSubtypes;
    // Per type of the last types menu, the running count of subtypes up to it.
    std::vector<size_t> mSubtypeCounts;
    int mMode = kNone;
    std::string mCurrentType;
    std::string mPreviousType;
    bool mFixedButtonWidth = false;
    bool mTypesTyped = false;
    // The enablement the widths were last fitted to: a second disabling (of an
    // ancestor, say) must not widen the text box once more.
    std::optional<bool> mLaidOutBlocked;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mTextIsEditable;
};

} // namespace Ondrel::JuceOndrelLib
