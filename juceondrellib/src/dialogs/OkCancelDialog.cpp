/*
 * Adds a fixed row of three buttons and name validation to the general dialog. The constructor
 * creates the buttons in the order of the index constants, and the rest of the class finds them by
 * those indices. Ok stores the field texts, validates them and only then passes the click to the
 * base class, which runs the callback and ends the modal run. Return and Escape in a field are
 * turned into clicks on Ok and Cancel, so keys and mouse share one path.
 */
#include "dialogs/OkCancelDialog.h"

#include "DeclarativeUI/component/KeysRecord.h"
#include "files/ValidateConfigName.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr int kDialogWidth = 600;
constexpr int kDialogHeight = 130;
constexpr int kDescriptionHeight = 50;
constexpr int kFieldInset = 20;
constexpr int kFieldHeight = 25;
constexpr int kFieldMaxLength = 32;

juce::String OrDefault(const std::string& text, const char* fallback)
{
    return juce::String::fromUTF8(text.empty() ? fallback : text.c_str());
}

} // namespace

OkCancelDialog::OkCancelDialog(const std::string& name, const juce::String& description, ButtonCallback onOk,
                               const std::string& okText, const std::string& cancelText, bool showDontShowAgain,
                               ButtonCallback onDontShowAgain, const std::string& dontShowAgainText)
    : OndrelDialog(name, kDialogWidth, kDialogHeight, nullptr, true)
{
    // The qualified call names this class's version outright, as virtual dispatch in a constructor
    // reaches no further than this class. The AddButton order below must match kDontShowAgain,
    // kCancel and kOk.
    OkCancelDialog::SetDescription(description, kDescriptionHeight);
    AddButton(OrDefault(dontShowAgainText, "Don't show this again"), std::move(onDontShowAgain));
    AddButton(OrDefault(cancelText, "Cancel"), [](OndrelDialog*) { return true; });
    AddButton(OrDefault(okText, "Ok"), std::move(onOk));
    // The hidden button keeps its slot, so Cancel stays at index 1 and Ok at 2.
    GetButton(kDontShowAgain)->setVisible(showDontShowAgain);
}

std::unique_ptr<OkCancelDialog> OkCancelDialog::Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                       DeclarativeUI::SShared& /*shared*/)
{
    // The title is required and its absence is reported by ThrowIfAttributeMissing; a missing
    // label just gives an empty description.
    const auto* title = node->first_attribute("window-title");
    XMLUtils::ThrowIfAttributeMissing(title, __FILE__, __LINE__, "window-title", name);
    const auto* label = node->first_attribute("label");
    const auto accept = [](OndrelDialog*) { return true; };
    auto dialog = std::make_unique<OkCancelDialog>(
        name, label != nullptr ? juce::String::fromUTF8(label->value()) : juce::String(), accept, std::string(),
        std::string(), false, accept);
    dialog->SetWindowTitle({title->value(), title->value_size()});
    return dialog;
}

void OkCancelDialog::AddField(const std::string& name, const std::string& label, const std::string& defaultText)
{
    AddTextField(name, label, defaultText, kFieldHeight, kFieldMaxLength, [](OndrelDialog*) { return true; }, false);
}

// The height argument is ignored: the base ShowError asks for 30, but its virtual call lands here
// and gets 50. The inset of 20 makes fields 560 wide in a 600 wide dialog.
void OkCancelDialog::SetDescription(const juce::String& text, int /*height*/)
{
    OndrelDialog::SetDescription(text, kDescriptionHeight);
    mFieldInset = kFieldInset;
}

void OkCancelDialog::ShowError(const juce::String& text, bool enableOk)
{
    if (juce::TextButton* ok = GetButton(kOk))
        ok->setEnabled(enableOk);
    OndrelDialog::ShowError(text, enableOk);
}

bool OkCancelDialog::Validate(const juce::String& text)
{
    // The length limit is mEditLength, which AddField sets to 32 through AddTextField.
    std::string message;
    if (ValidateConfigName(text.toStdString(), mEditLength, message))
        return true;
    ShowError(message, false);
    return false;
}

void OkCancelDialog::buttonClicked(juce::Button* button)
{
    if (IndexOfButton(button) != kOk) {
        OndrelDialog::buttonClicked(button);
        return;
    }
    // Values are stored before validation, so a refused text can already be read with
    // GetAttributeValue.
    StoreFieldValues();
    bool valid = true;
    // Checking stops at the first invalid field, so one error is shown at a time.
    for (const TextFieldEntry& entry : TextFields())
        if (!entry.noValidation && !Validate(entry.editor->getText())) {
            valid = false;
            // A click on "Ok" gave it the keys, and disabling it dropped them: the field to correct takes them.
            DeclarativeUI::KeysRecord::Give(*entry.editor);
            break;
        }
    if (valid)
        OndrelDialog::buttonClicked(button);
    if (CustomComponent() != nullptr && mAfterOk)
        mAfterOk();
}

void OkCancelDialog::textEditorTextChanged(juce::TextEditor& editor)
{
    // Any non-empty text enables Ok again; whether it is valid is decided at the next click.
    if (editor.getText().isNotEmpty())
        OkButton().setEnabled(true);
}

void OkCancelDialog::textEditorReturnKeyPressed(juce::TextEditor& editor)
{
    if (editor.getText().isEmpty())
        return;
    // A disabled button ignores triggerClick, so Ok is enabled first; this lets Return submit
    // again after an error.
    OkButton().setEnabled(true);
    OkButton().triggerClick();
}

void OkCancelDialog::textEditorEscapeKeyPressed(juce::TextEditor& /*editor*/)
{
    // Going through the button gives the same result as a click on Cancel, index 1.
    CancelButton().triggerClick();
}

} // namespace Ondrel::JuceOndrelLib
