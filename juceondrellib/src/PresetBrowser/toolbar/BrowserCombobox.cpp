/*
 * Joins a text box and a button into a chooser whose value is picked from a menu or typed. Clicks
 * on either child arrive here as listener calls; ShowMenu reloads the items, builds the menu for
 * the mode and passes the later answer to ApplyBankChoice or ApplyTypeChoice. A picked entry
 * becomes the text and is announced as an edit, while a " + New" entry opens the text box for
 * typing. The menu ids have meaning only together with the item and subtype lists of the menu last
 * built. The children are known only once UpdateAfterChildrenLoading has run; until then both
 * pointers are null.
 */
#include "BrowserCombobox.h"

#include "log/CException.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Preset/manager/IPresetManager.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "Utils/XMLTextAttributes.h"
#include "Utils/PopupMenuRunner.h"
#include "widgets/textboxes/TextBox.h"
#include "widgets/buttons/ButtonBase.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <juce_gui_basics/juce_gui_basics.h>

#include <stdexcept>

namespace Ondrel::JuceOndrelLib {
namespace {

// Banks of any kind and any mode (the sound-design choice).
constexpr int kAnyFactory = 2;
constexpr int kAnyMode = 2;
constexpr int kUserBanks = 1;

PresetBrowserController& BrowserOf(IPresetManager& presetManager)
{
    // Throws std::runtime_error when the browser does not exist yet.
    return *presetManager.GetPresetBrowserController();
}

} // namespace

BrowserCombobox::BrowserCombobox(const std::string& name, IPresetManager& presetManager, bool fixedButtonWidth)
    : SmartComponent(name), mController(&BrowserOf(presetManager)), mPresetManager(&presetManager),
      mFixedButtonWidth(fixedButtonWidth)
{
    // Qualified because the constructor's parameter hides the listener's own name member; a combo
    // box "bank" listens as "bank_Listener".
    ISmartComponentListener::name = name + "_Listener";
}

BrowserCombobox::~BrowserCombobox()
{
    // The base class holds the children and is destroyed after this body, so they must drop their
    // pointer to this listener first.
    if (mTextBox != nullptr)
        mTextBox->RemoveListener(this);
    if (mButton != nullptr)
        mButton->RemoveListener(this);
}

std::unique_ptr<BrowserCombobox> BrowserCombobox::Create(const rapidxml::xml_node<char>* node,
                                                         const std::string& name, DeclarativeUI::SShared& shared,
                                                         IPresetManager* presetManager)
{
    // The style is the fallback for the attributes read below: each is looked up with both the
    // node and its predefined style.
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, XMLUtils::GetAttribute("predefined-style", node, nullptr));
    bool fixedButtonWidth = false;
    if (const auto* attribute = XMLUtils::GetAttribute("fixed-button-w", node, style))
        fixedButtonWidth = XMLUtils::ReadBoolAttribute(attribute, "fixed-button-w", shared);
    // Has to come before the constructor call, which takes the manager by reference.
    if (presetManager == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    auto combobox = std::make_unique<BrowserCombobox>(name, *presetManager, fixedButtonWidth);

    const auto* itemType = XMLUtils::GetAttribute("item-type", node, style);
    XMLUtils::ThrowIfAttributeMissing(itemType, __FILE__, __LINE__, "item-type", {});
    // Built from pointer and length, since rapidxml can leave values without a terminating null.
    const std::string value(itemType->value(), itemType->value_size());
    // A value other than "Types" and "Packs", compared with case, gives kNone, for which LoadItems
    // leaves the items as they are.
    combobox->mMode = value == "Types" ? kTypes : (value == "Packs" ? kBanks : kNone);
    return combobox;
}

void BrowserCombobox::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    for (const SmartChildEntry& entry : GetSmartChildren()) {
        // The text test comes first, so a child whose name holds both "text" and "button" is taken
        // as the text box. A matching child of the wrong class throws, while an absent one just
        // leaves its pointer null, which is why the other methods test the pointers.
        if (entry.name.find("text") != std::string::npos) {
            mTextBox = dynamic_cast<TextBox*>(entry.child.get());
            if (mTextBox == nullptr)
                throw CException("[BrowserCombobox] Missing mandatory component <textbox> in BrowserCombobox",
                                 __FILE__, __LINE__);
            mTextBox->SetInputRestriction(0, TextBox::kLimitedStringCharacters);
            // Edit mode alone must not pull the focus into the editor.
            mTextBox->mFocusEditorWhenEditing = false;
            mTextBox->setEnabled(true);
            mTextBox->AddListener(this);
        } else if (entry.name.find("button") != std::string::npos) {
            mButton = dynamic_cast<ButtonBase*>(entry.child.get());
            if (mButton == nullptr)
                throw CException(
                    "[BrowserCombobox] Missing mandatory component <button> or <ibutton> in BrowserCombobox",
                    __FILE__, __LINE__);
            mButton->AddListener(this);
        }
    }
    // Return confirms a typed name; it never acts as a click here.
    SetClickOnReturnKey(false);
    if (mTextBox != nullptr)
        mTextBox->SetClickOnReturnKey(false);
}

void BrowserCombobox::SetText(std::string_view text)
{
    if (mTextBox == nullptr)
        return;
    mTextBox->SetText(text);
    mTextBox->repaint();
}

// --- the menu -------------------------------------------------------------------------

void BrowserCombobox::LoadItems()
{
    // Outside sound design mode the list holds bank names of the user kind; in that mode it holds
    // the pack names for the own instrument, whatever their kind or mode.
    if (mMode == kBanks)
        mItems = mPresetManager->IsSoundDesignMode()
                     ? mController->GetPackNames(kAnyFactory, kAnyMode,
                                                 static_cast<int>(InstrumentCatalogue::kOwnInstrumentId))
                     : mController->GetBankNames(kUserBanks);
    else if (mMode == kTypes)
        mItems = PresetBrowserController::GetTypeNames();
}

void BrowserCombobox::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event)
{
    // The forwarded mouseUp may lead to the deletion of this combo box, so no member is touched
    // until the pointer has been tested again.
    const juce::Component::SafePointer<juce::Component> self(this);
    mouseUp(event.getEventRelativeTo(this));
    // The null test also matters for the comparison below: with no button loaded, a null component
    // would equal mButton and open the menu.
    if (self == nullptr || component == nullptr)
        return;
    const bool onText = component == mTextBox;
    if (onText && mTypesTyped)
        return;
    // In types mode a click on the text opens the menu until a new entry has been started; from
    // then on it goes back to typing that name. In banks mode a click on the text opens nothing.
    if (component == mButton || (onText && mMode == kTypes && !mNewEntry))
        ShowMenu();
    else if (onText && mMode == kTypes && mNewEntry)
        StartNewEntryEditing();
}

void BrowserCombobox::ShowMenu()
{
    // Reloaded at each opening, so the menu shows what the browser holds now, and the lists match
    // the ids handed out below.
    LoadItems();
    const bool types = mMode == kTypes;
    juce::PopupMenu menu = types ? BuildTypeMenu() : BuildBankMenu();
    if (types)
        menu.setLookAndFeel(&getLookAndFeel());
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent(this)
                             .withMinimumWidth(getWidth())
                             .withMaximumNumColumns(1);
    // The answer comes after this method has returned, when the combo box may be gone, hence the
    // guarded pointer in the callback. The mode is captured as it was when the menu was built.
    const juce::Component::SafePointer<BrowserCombobox> self(this);
    PopupMenuRunner::Show(menu, options, [self, types](int result) {
        if (self == nullptr)
            return;
        if (types)
            self->ApplyTypeChoice(result);
        else
            self->ApplyBankChoice(result);
    });
}

juce::PopupMenu BrowserCombobox::BuildBankMenu() const
{
    juce::PopupMenu menu;
    const std::string current = mTextBox != nullptr ? mTextBox->GetText() : std::string();
    // Ids start at 1 because JUCE reports 0 for a menu closed without a choice; entry n of the
    // menu is thus mItems[n - 1].
    int id = 1;
    for (const std::string& item : mItems)
        menu.addItem(id++, juce::String::fromUTF8(item.c_str()), true, item == current);
    return menu;
}

juce::PopupMenu BrowserCombobox::BuildTypeMenu()
{
    std::vector<std::vector<std::string>> subtypesByType;
    mSubtypes.clear();
    mSubtypeCounts.clear();
    for (const std::string& type : mItems) {
        subtypesByType.push_back(mController->GetModel().GetSubtypesOfType(
            type, static_cast<int>(InstrumentCatalogue::kOwnInstrumentId)));
        mSubtypes.insert(mSubtypes.end(), subtypesByType.back().begin(), subtypesByType.back().end());
        // Stored as a running total, not as the type's own count: types with 2 and 3 subtypes give
        // 2 and 5. ApplyTypeChoice finds the type of a subtype id from these totals.
        mSubtypeCounts.push_back(mSubtypes.size());
    }
    // Subtypes are numbered 1, 2, ... across the types; the " + New" entries follow them.
    juce::PopupMenu menu;
    int subtypeId = 1;
    // With 2 and 3 subtypes, the subtypes get ids 1 to 5 and the two " + New" entries 6 and 7, in
    // the order of the types.
    int newId = static_cast<int>(mSubtypes.size()) + 1;
    for (size_t type = 0; type < mItems.size(); ++type) {
        juce::PopupMenu submenu;
        for (const std::string& subtype : subtypesByType[type])
            submenu.addItem(subtypeId++, juce::String::fromUTF8(subtype.c_str()));
        submenu.addItem(newId++, kNewEntry);
        menu.addSubMenu(juce::String::fromUTF8(mItems[type].c_str()), submenu);
    }
    return menu;
}

void BrowserCombobox::ApplyBankChoice(int result)
{
    // Rejects a dismissed menu, and also an id past the end should the items have been reloaded to
    // a shorter list while the menu was open.
    if (result <= 0 || static_cast<size_t>(result) > mItems.size())
        return;
    mSelectedIndex = result - 1;
    ChooseText(mItems[static_cast<size_t>(mSelectedIndex)]);
}

void BrowserCombobox::ApplyTypeChoice(int result)
{
    if (result <= 0)
        return;
    const size_t choice = static_cast<size_t>(result);
    if (choice <= mSubtypes.size()) {
        // The first total that reaches the id marks the type. With totals 2 and 5, id 4 passes
        // over the first type and stops at the second, whose second subtype is mSubtypes[3]. A
        // type without subtypes repeats the total before it, so it is never the first match.
        for (size_t type = 0; type < mSubtypeCounts.size(); ++type)
            if (mSubtypeCounts[type] >= choice) {
                mCurrentType = mItems[type];
                break;
            }
        // Type and flag are settled before ChooseText, so that listeners told of the edit read
        // values that fit the new text.
        mNewEntry = false;
        ChooseText(mSubtypes[choice - 1]);
        return;
    }
    // Takes off the subtype ids to get the index of the type: with 5 subtypes, id 7 gives 7 - 5 -
    // 1 = 1, the second type.
    const size_t newIndex = choice - mSubtypes.size() - 1;
    if (newIndex >= mSubtypeCounts.size())
        return;
    // Kept so that giving up on the new name can be undone: going from "Bass" to " + New" under
    // "Lead" and ending with an empty text brings "Bass" back in onSmartComponentTextEditing.
    mPreviousType = mCurrentType;
    mCurrentType = mItems[newIndex];
    if (mTextBox != nullptr)
        mTextBox->SetText("");
    StartNewEntryEditing();
}

void BrowserCombobox::ChooseText(const std::string& text)
{
    if (mTextBox == nullptr)
        return;
    mTextBox->SetText(text);
    mTextBox->NotifyEditFinished(true);
}

void BrowserCombobox::StartNewEntryEditing()
{
    // Remembered even after editing stops in the menu-driven case, so a later click on the text
    // resumes typing instead of opening the menu.
    mNewEntry = true;
    if (mTextBox == nullptr)
        return;
    SetTextEditable(true);
    mTextBox->SetEditing(true);
    mTextBox->StartEditing();
}

void BrowserCombobox::StopTextEditing()
{
    if (mTextBox == nullptr)
        return;
    // Committed before edit mode ends, so what was typed is taken over first.
    mTextBox->CommitText();
    mTextBox->SetEditing(false);
    if (mTypesTyped)
        mNewEntry = false;
    // With typed names allowed the box stays open for the next edit unless the mouse is blocked;
    // otherwise it closes until the menu or a click reopens it.
    SetTextEditable(mTypesTyped && !IsMouseBlocked());
}

void BrowserCombobox::SetChosenType(const std::string& type)
{
    mCurrentType = type;
    // Both are set, so emptying the text later falls back to this type and not to one chosen
    // earlier.
    mPreviousType = type;
}

void BrowserCombobox::SetTypesTyped(bool typed)
{
    mTypesTyped = typed;
    // Called directly, as the enabled state itself has not changed but the text box's editability
    // depends on the new flag.
    enablementChanged();
}

void BrowserCombobox::ClearChosenType()
{
    mCurrentType.clear();
    mSelectedIndex = -1;
    mNewEntry = false;
}

void BrowserCombobox::onSmartComponentReturnKey(DeclarativeUI::SmartComponent* component)
{
    if (component != mTextBox || mTextBox == nullptr)
        return;
    // Passes this combo box as the sender, so its listeners need not know the inner text box.
    ForEachListener([this](ISmartComponentListener* listener) { listener->onSmartComponentReturnKey(this); });
}

// Uses the text box without a null test, so callers must have made sure it exists. The signal goes
// out on each call, even when the value stays the same.
void BrowserCombobox::SetTextEditable(bool editable)
{
    mTextBox->SetEditorEnabled(editable);
    mTextBox->SetEditable(editable);
    DeclarativeUI::EmitOwnedSignal(mTextIsEditable, editable ? 1 : 0);
}

// --- the end of an edit, keys and focus ------------------------------------------------

void BrowserCombobox::onSmartComponentTextEditing(DeclarativeUI::SmartComponent* component, bool validated)
{
    if (component != mTextBox || mTextBox == nullptr)
        return;
    // Runs before the listeners are told, so an owner that reads the type during the call already
    // gets the restored one.
    if (mMode == kTypes && mTextBox->GetText().empty() && !mPreviousType.empty())
        mCurrentType = mPreviousType;
    const juce::Component::SafePointer<juce::Component> self(this);
    ForEachListener([this, validated](ISmartComponentListener* listener) {
        listener->onSmartComponentTextEditing(this, validated);
    });
    // A listener may delete the combo box, for example by closing its dialog, so the pointer is
    // tested before any member is read. In the other modes the text box stays editable after an
    // edit.
    if (self == nullptr || mMode != kTypes)
        return;
    StopTextEditing();
}

void BrowserCombobox::onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* /*component*/,
                                                    const juce::MouseEvent& event)
{
    mouseDoubleClick(event.getEventRelativeTo(this));
}

void BrowserCombobox::ClickButton()
{
    if (mButton != nullptr)
        mButton->SimulateMouseClick();
}

bool BrowserCombobox::keyPressed(const juce::KeyPress& key)
{
    // Only a plain Down opens the menu; with a modifier held the key goes to the base class.
    if (key.getKeyCode() == juce::KeyPress::downKey && !key.getModifiers().isAnyModifierKeyDown()) {
        ClickButton();
        return true;
    }
    return SmartComponent::keyPressed(key);
}

bool BrowserCombobox::onSmartComponentArrowKey(DeclarativeUI::SmartComponent* component, bool up)
{
    // A null component is refused explicitly, since it would otherwise match a button that was
    // never loaded.
    if (up || component == nullptr || component != mButton)
        return false;
    ClickButton();
    return true;
}

void BrowserCombobox::focusGained(FocusChangeType cause)
{
    if (mTextBox != nullptr)
        mTextBox->StartEditing();
    SmartComponent::focusGained(cause);
}

void BrowserCombobox::focusLost(FocusChangeType cause)
{
    if (mTextBox != nullptr) {
        const juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
        juce::TextEditor& editor = mTextBox->GetEditor();
        // The parent test covers focus that lands on a component inside the editor; when nothing
        // has the focus, the other branch runs.
        if (focused != nullptr && (focused == &editor || editor.isParentOf(focused))) {
            mTextBox->CommitText();
            mTextBox->SetEditing(false);
        } else {
            editor.moveCaretToEnd(false);
        }
    }
    SmartComponent::focusLost(cause);
}

// --- enablement and the ellipsis width ---------------------------------------------------

bool BrowserCombobox::TextEllipsizes() const
{
    return mTextBox != nullptr && mTextBox->Text().IsEllipsisOn();
}

// Needs a text box, which callers establish through TextEllipsizes. At a height of 20, shrinking
// takes a text box from 100 to 80 wide and growing takes it back to 100.
void BrowserCombobox::ResizeForEllipsis(bool shrink)
{
    const int height = getHeight();
    mTextBox->SetWidth(mTextBox->getWidth() + (shrink ? -height : height));
    if (mButton != nullptr && !mFixedButtonWidth)
        mButton->SetWidth(height);
}

void BrowserCombobox::SetEllipsis()
{
    // The flag makes repeated calls harmless: the width changes by a relative amount, so a second
    // shrink without it would take the height off again.
    if (!TextEllipsizes() || mEllipsis)
        return;
    mEllipsis = true;
    ResizeForEllipsis(true);
}

void BrowserCombobox::SetNoEllipsis()
{
    if (!TextEllipsizes() || !mEllipsis)
        return;
    mEllipsis = false;
    ResizeForEllipsis(false);
}

void BrowserCombobox::FitWidthsToEnablement(bool blocked)
{
    // An empty mLaidOutBlocked differs from both true and false, so the first call fits the widths
    // whatever the state.
    if (TextEllipsizes() && mLaidOutBlocked != blocked) {
        // Disabled, the hidden button's room goes to the text.
        ResizeForEllipsis(!blocked);
        // Read afresh after the resize; it decides which of SetEllipsis and SetNoEllipsis will act
        // next.
        mEllipsis = mTextBox->IsEllipsized();
    }
    // Recorded even when the text does not use an ellipsis, so only a later change of state can
    // trigger a resize.
    mLaidOutBlocked = blocked;
}

void BrowserCombobox::enablementChanged()
{
    const bool blocked = IsMouseBlocked();
    if (mTextBox != nullptr) {
        if (blocked) {
            mTextBox->setEnabled(false);
            mTextBox->SetEditing(false);
        } else {
            // In types mode the text normally comes from the menu, so the editor stays closed
            // unless typed names are allowed; in the other modes it is open whenever the combo box
            // is enabled.
            const bool editable = mMode != kTypes || mTypesTyped;
            if (!editable) {
                // Takes over pending text before the editor is closed to input.
                mTextBox->CommitText();
                mTextBox->SetEditing(false);
            }
            SetTextEditable(editable);
            mTextBox->setEnabled(true);
            mTextBox->SetEditing(true);
        }
    }
    if (mButton != nullptr) {
        mButton->setEnabled(!blocked);
        mButton->setVisible(!blocked);
    }
    // Comes after the button has been hidden or shown, as the text box takes over or gives back
    // that room.
    FitWidthsToEnablement(blocked);
    SmartComponent::enablementChanged();
}

// --- signals and slots -------------------------------------------------------------------

bool BrowserCombobox::RegisterSignalImpl(const std::string& name)
{
    // Only this signal is owned here; other names are left to the base class, whose answer tells
    // whether the name is known.
    if (name == "TextIsEditable")
        return DeclarativeUI::MakeOwnedSignal(mTextIsEditable, *this, name, DeclarativeUI::e_void_int);
    return SmartComponent::RegisterSignalImpl(name);
}

bool BrowserCombobox::RegisterSlotImpl(const std::string& name)
{
    // The slots capture this combo box and go through the guarded methods, so a slot called twice
    // in a row resizes once.
    if (name == "SetEllipsis")
        RegisterSlot(name, DeclarativeUI::e_void_void, std::function<void()>([this] { SetEllipsis(); }));
    else if (name == "SetNoEllipsis")
        RegisterSlot(name, DeclarativeUI::e_void_void, std::function<void()>([this] { SetNoEllipsis(); }));
    else
        return SmartComponent::RegisterSlotImpl(name);
    return true;
}

} // namespace Ondrel::JuceOndrelLib
