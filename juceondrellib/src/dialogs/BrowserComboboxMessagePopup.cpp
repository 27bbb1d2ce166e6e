/*
 * Wires a popup that asks for a name and turns its OK, Cancel, Return and Escape into one answer
 * or none. UpdateAfterChildrenLoading binds the children and sets the buttons, then registers the
 * popup as a listener. A click on OK reaches Accept through OnButtonClicked of IMessagePopup,
 * while Return calls Accept and Close directly. Open starts the key watch whose callback is
 * StartEdit; Close stops it and ends the editing.
 */
#include "dialogs/BrowserComboboxMessagePopup.h"
#include "DeclarativeUI/component/KeysRecord.h"

#include "log/CException.h"
#include "PresetBrowser/toolbar/BrowserCombobox.h"
#include "widgets/buttons/ButtonBase.h"
#include "widgets/textboxes/TextBox.h"

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr int kNameMaxLength = 32;

bool NoModifier(const juce::KeyPress& key)
{
    const juce::ModifierKeys mods = key.getModifiers();
    return !mods.isShiftDown() && !mods.isCtrlDown() && !mods.isAltDown() && !mods.isCommandDown();
}

} // namespace

const std::string BrowserComboboxMessagePopup::kTypeName = "BrowserComboboxMessagePopup";

BrowserComboboxMessagePopup::BrowserComboboxMessagePopup(const std::string& name)
    : ATopLevelComponent(name, kCloseOnEscape | kDarkeningParent | kCenterOnOpening)
{
}

BrowserComboboxMessagePopup::~BrowserComboboxMessagePopup()
{
    if (mCombobox != nullptr)
        mCombobox->RemoveListener(this);
}

std::unique_ptr<BrowserComboboxMessagePopup> BrowserComboboxMessagePopup::Create(const rapidxml::xml_node<char>* node,
                                                                                 const std::string& name,
                                                                                 DeclarativeUI::SShared& shared)
{
    auto popup = std::make_unique<BrowserComboboxMessagePopup>(name);
    popup->mLayoutMode = ByScale;
    popup->SetTopLevelAttributes(node, name, shared);
    return popup;
}

void BrowserComboboxMessagePopup::UpdateAfterChildrenLoading()
{
    ATopLevelComponent::UpdateAfterChildrenLoading();
    // Must precede the SetButton calls: it finds the buttons, without which SetButton drops the
    // call, and it ends in SetPopupType, which would replace callbacks set earlier.
    BuildFromChildren();
    mCombobox = dynamic_cast<BrowserCombobox*>(FindChild("BrowserComboboxMessagePopup Save Pack Selector", true));
    if (mCombobox == nullptr)
        throw CException("Missing mandatory BrowserCombobox in BrowserComboboxMessagePopup", __FILE__, __LINE__);
    SetButton(
        0, "Ok",
        [this] {
            Accept();
            return true;
        },
        true, true);
    SetButton(1, "Cancel", [] { return true; }, true, true);
    mCombobox->AddListener(this);
    if (TextBox* text = mCombobox->GetTextBox()) {
        text->AddListener(this);
        text->SetInputRestriction(kNameMaxLength, TextBox::kLimitedStringCharacters);
    }
    if (ButtonBase* ok = GetButtons()[0].button)
        ok->AddListener(this);
}

void BrowserComboboxMessagePopup::Accept()
{
    // Without a callback the answer is dropped, though the callers still close the popup.
    if (!mOkCallback)
        return;
    const TextBox* text = mCombobox != nullptr ? mCombobox->GetTextBox() : nullptr;
    // A combo box without a text entry has no text: the default name goes.
    const std::string typed = text != nullptr ? text->GetText() : std::string();
    mOkCallback(typed.empty() ? mDefaultName : typed);
}

void BrowserComboboxMessagePopup::LayoutChildren()
{
    // AutoResizeToMessage changes the message's height before the popup's. Measuring between the
    // two would spoil the fixed height: with a popup of 200 and a message going from 50 to 70, it
    // would give 130 instead of 150.
    if (mResizing)
        return;
    ATopLevelComponent::LayoutChildren();
    MeasureFixedHeight();
}

bool BrowserComboboxMessagePopup::keyPressed(const juce::KeyPress& key)
{
    if (key.getKeyCode() == juce::KeyPress::escapeKey && NoModifier(key) && HasOption(kCloseOnEscape)) {
        Close();
        return true;
    }
    if (key.getKeyCode() == juce::KeyPress::returnKey && NoModifier(key)) {
        Accept();
        Close();
        return true;
    }
    // Goes straight to SmartComponent, past ATopLevelComponent. With kCaptureAllKeys an unhandled
    // key counts as used, so JUCE does not offer it to the parent component.
    return SmartComponent::keyPressed(key) || HasOption(kCaptureAllKeys);
}

void BrowserComboboxMessagePopup::Open()
{
    ATopLevelComponent::Open();
    if (mCombobox != nullptr)
        mOpeningKeys.Start();
}

void BrowserComboboxMessagePopup::Close()
{
    // StartEdit is the watch's callback; left running, it could put the closed popup's text box
    // back into editing.
    mOpeningKeys.Stop();
    ATopLevelComponent::Close();
    if (mCombobox != nullptr)
        if (TextBox* text = mCombobox->GetTextBox())
            text->SetEditing(false);
}

void BrowserComboboxMessagePopup::StartEdit()
{
    if (mCombobox != nullptr)
        if (TextBox* text = mCombobox->GetTextBox())
            text->SetEditing(true);
    DeclarativeUI::KeysRecord::Give(*this);
}

void BrowserComboboxMessagePopup::onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                                          const juce::MouseEvent&)
{
    const auto& buttons = GetButtons();
    const auto* clicked = dynamic_cast<ButtonBase*>(component);
    // The popup listens to the combo box and its text box too, whose clicks are not for
    // OnButtonClicked. The null test matters because a failed cast would equal a slot that has no
    // button.
    if (clicked != nullptr && (clicked == buttons[0].button || clicked == buttons[1].button))
        OnButtonClicked(component);
}

void BrowserComboboxMessagePopup::onSmartComponentReturnKey(DeclarativeUI::SmartComponent* component)
{
    const TextBox* text = mCombobox != nullptr ? mCombobox->GetTextBox() : nullptr;
    const std::string textName = text != nullptr ? text->getName().toStdString() : std::string();
    const std::string reporter = component != nullptr ? component->getName().toStdString() : std::string();
    // Compares names, not pointers; Return reported by a component of another name is ignored.
    if (reporter != getName().toStdString() && reporter != textName)
        return;
    Accept();
    Close();
}

} // namespace Ondrel::JuceOndrelLib
