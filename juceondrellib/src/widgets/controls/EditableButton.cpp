/*
 * Runs an in-place edit on top of Button. mouseUp builds the text box on first use and shows it
 * over the label; the listener callbacks and CancelEditing close it through HideEditor, which also
 * empties it, so typed text has to be read before that call. SetText and GetText keep a full text
 * beside the shortened label when a display limit is set. The group and exit handlers put the
 * state colours back, and LayoutChildren places the editor and the remove button together.
 */
#include "widgets/controls/EditableButton.h"

#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/SharedConstants.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "xml/XMLUtils.h"
#include "widgets/textboxes/TextBox.h"

#include <rapidxml/rapidxml.hpp>

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr int kEllipsisTail = 4;

// The label of a text over a display limit: the first (limit - 4)
// characters, "..." and the last 4. Characters, not bytes, so that a UTF-8
// name is never cut inside a character; a limit below 5 leaves no head and
// shortens nothing.
std::string ShortenedLabel(const std::string& text, int limit)
{
    if (limit <= kEllipsisTail)
        return text;
    const juce::String whole = juce::String::fromUTF8(text.c_str(), static_cast<int>(text.size()));
    const int length = whole.length();
    if (length <= limit)
        return text;
    // With a limit of 10, the 16 characters ABCDEFGHIJKLMNOP become ABCDEF...MNOP: a head of 10 -
    // 4 = 6 characters, the dots, then the tail from index 12.
    return (whole.substring(0, limit - kEllipsisTail) + "..." + whole.substring(length - kEllipsisTail)).toStdString();
}

bool BoolAttribute(const char* name, const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                   DeclarativeUI::SShared& shared)
{
    return XMLUtils::GetOptionalBoolAttribute(name, node, style, shared.mNumericConstants).value_or(false);
}

} // namespace

EditableButton::EditableButton(const std::string& name, bool editable)
    : Button(name, 1), MouseEnterGroup(static_cast<juce::Component&>(*this)), mEditable(editable)
{
}

// The listener is removed before the editor is destroyed, so that no editor event reaches a button
// that is being torn down.
EditableButton::~EditableButton()
{
    mRemoveButton.reset();
    if (mEditor != nullptr) {
        mEditor->RemoveEditorListener(this);
        removeChildComponent(mEditor.get());
        mEditor.reset();
    }
}

std::unique_ptr<EditableButton> EditableButton::Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                       DeclarativeUI::SShared& shared)
{
    const ButtonAttributes toggle = GetToggleAttribute(node, shared);
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, XMLUtils::GetAttribute("predefined-style", node, nullptr));
    auto button = std::make_unique<EditableButton>(name, BoolAttribute("editable", node, style, shared));
    button->SetToggleAttributes(toggle);
    // Only the state colours may give the button a frame.
    button->Border().SetColour(kUnsetColour);
    // The length and character limits take effect in CreateEditor, so a change made after the
    // first edit does not reach the existing editor.
    button->mMaxLength = kXmlMaxLength;
    button->mAllowedCharacters = ValidFileNameCharacters;
    button->mRespectTextDisplay = BoolAttribute("respect-text-display", node, style, shared);
    return button;
}

void EditableButton::SetText(std::string_view text)
{
    // While the flag is set, a GetText call made from inside Button::SetText gets the label being
    // stored, not the full text.
    mSettingText = true;
    // Without a limit mFullText is left untouched. Set mMaxDisplayLength before the text, because
    // GetText switches to mFullText as soon as the limit is positive.
    if (mMaxDisplayLength <= 0) {
        Button::SetText(text);
    } else {
        mFullText = std::string(text);
        Button::SetText(ShortenedLabel(mFullText, mMaxDisplayLength));
    }
    mSettingText = false;
}

const std::string& EditableButton::GetText() const
{
    if (!mSettingText && mMaxDisplayLength > 0)
        return mFullText;
    return Button::GetText();
}

const std::string& EditableButton::GetDisplayedText() const
{
    return Button::GetText();
}

bool EditableButton::IsEditorShown() const
{
    return mEditor != nullptr && mEditor->isVisible();
}

void EditableButton::mouseUp(const juce::MouseEvent& e)
{
    // Button::mouseUp may run click handlers that delete this button. The safe pointer turns null
    // in that case, and it is tested before mEditable or any other member is read.
    const juce::Component::SafePointer<juce::Component> self(this);
    Button::mouseUp(e);
    if (self == nullptr || !mEditable)
        return;
    // Without respect-text-display the label is hidden during the edit, and HideEditor shows it
    // again.
    if (!mRespectTextDisplay) {
        SetTextShown(false);
        mLabelHidden = true;
    }
    if (mEditor == nullptr)
        CreateEditor();
    ShowEditor();
}

// Builds the editor hidden and disabled, and ShowEditor switches it on. Apart from the text
// colour, which ShowEditor refreshes, the font and colours are those of the moment of the first
// edit.
void EditableButton::CreateEditor()
{
    TextBox::STextBoxAttribute attributes;
    attributes.highlightColour = kUnsetColour;
    attributes.highlightedTextColour = kUnsetColour;
    attributes.focusedBorderColour = kUnsetColour;
    attributes.editable = false;
    mEditor = std::make_unique<TextBox>(getName().toStdString() + "_textEditor", attributes);
    mEditor->setEnabled(false);
    mEditor->setVisible(false);
    mEditor->SetFont(Text().GetFont(), true);
    const juce::Colour offText = GetTextColourOfState(false);
    const juce::Colour background = Background().GetColour();
    juce::TextEditor& inner = mEditor->GetEditor();
    inner.setColour(juce::TextEditor::highlightColourId, offText);
    inner.setColour(juce::TextEditor::highlightedTextColourId, background.contrasting(0.8f));
    inner.setColour(juce::TextEditor::focusedOutlineColourId, offText);
    inner.setColour(juce::CaretComponent::caretColourId, offText);
    inner.setColour(juce::TextEditor::backgroundColourId, GetBackgroundColourOfState(false));
    mEditor->SetTextColour(Text().GetColour());
    mEditor->SetInputRestriction(mMaxLength, mAllowedCharacters.c_str());
    mEditor->SetEditable(true);
    mEditor->AddEditorListener(this);
    // addChildComponent leaves the visibility alone, so the box stays hidden until ShowEditor.
    addChildComponent(mEditor.get());
    LayoutChildren();
}

void EditableButton::ShowEditor()
{
    // Enabling and showing come before StartEditing, since JUCE gives keyboard focus to a child
    // only while it is showing and enabled. The bounds are set again because the label's x may
    // have moved since the last layout.
    mEditor->setEnabled(true);
    mEditor->setVisible(true);
    mEditor->setBounds(EditorBounds());
    mEditor->SetEditing(true);
    mEditor->SetTextColour(Text().GetColour());
    mEditor->StartEditing();
    repaint();
}

void EditableButton::HideEditor()
{
    if (mRespectTextDisplay) {
        if (mLabelHidden)
            SetText("");
    } else {
        SetTextShown(true);
        mLabelHidden = false;
    }
    if (mEditor != nullptr) {
        mEditor->setEnabled(false);
        mEditor->setVisible(false);
        // Both the box and its inner editor are emptied, so that an abandoned text does not
        // survive the edit; false keeps the inner editor from sending a change message.
        mEditor->SetText("");
        mEditor->GetEditor().setText({}, false);
        mEditor->SetEditing(false);
    }
    LayoutChildren();
    repaint();
}

// The text box itself listens to its editor too (it commits and stops editing first).
void EditableButton::textEditorReturnKeyPressed(juce::TextEditor&)
{
    if (mEditor == nullptr)
        return;
    // The text is copied first because HideEditor clears the editor.
    const std::string typed = mEditor->GetEditor().getText().toStdString();
    SetText(typed);
    HideEditor();
    SetToggleState(false);
}

void EditableButton::textEditorEscapeKeyPressed(juce::TextEditor&)
{
    if (!IsEditorShown())
        return;
    HideEditor();
    SetToggleState(false);
}

void EditableButton::textEditorFocusLost(juce::TextEditor&)
{
    // A focus loss can also be reported after Return, Escape or CancelEditing has hidden the
    // editor. Without this check the emptied editor would then overwrite the label with an empty
    // text.
    if (!IsEditorShown())
        return;
    const std::string typed = mEditor->GetEditor().getText().toStdString();
    SetText(typed);
    HideEditor();
    SetToggleState(false);
}

// Unlike Escape, this leaves the toggle state as it is.
void EditableButton::CancelEditing()
{
    if (!IsEditorShown())
        return;
    HideEditor();
}

juce::Rectangle<int> EditableButton::EditorBounds() const
{
    // The editor runs from the label's x, cut to whole pixels, to the right edge: x 20.6 in a 120
    // by 24 button gives {20, 0, 100, 24}.
    const int labelX = static_cast<int>(GetTextX());
    return {labelX, 0, getWidth() - labelX, getHeight()};
}

void EditableButton::LayoutChildren()
{
    Button::LayoutChildren();
    // The remove button is a square of three quarters of the height. In a 120 by 24 button a is 18
    // and m is 3, so x is 120 - 3 - 21 = 96 and y is 4, which leaves 6 pixels free on the right.
    const int a = getHeight() * 3 / 4;
    const int m = std::max((getHeight() - a) / 2, 0);
    if (mEditor != nullptr)
        mEditor->setBounds(EditorBounds());
    if (mRemoveButton != nullptr)
        mRemoveButton->setBounds(getWidth() - m - static_cast<int>(a * 1.2), m + 1, a, a);
    repaint();
}

void EditableButton::SetRemoveButton(std::unique_ptr<juce::Component> button)
{
    // The old button leaves the component tree before the assignment below destroys it. A null
    // argument just drops it.
    if (mRemoveButton != nullptr)
        removeChildComponent(mRemoveButton.get());
    mRemoveButton = std::move(button);
    if (mRemoveButton != nullptr)
        addAndMakeVisible(mRemoveButton.get());
    LayoutChildren();
}

void EditableButton::RestoreStateColours(bool background)
{
    const bool on = GetToggleState();
    const juce::Colour text = GetTextColourOfState(on);
    // An unset state colour means no override, so the current colour stays.
    if (text != kUnsetColour)
        SetTextColour(text);
    if (background) {
        const juce::Colour fill = GetBackgroundColourOfState(on);
        if (fill != kUnsetColour)
            Background().SetColour(fill);
    }
    repaint();
}

void EditableButton::OnGroupEnter(const juce::MouseEvent& e)
{
    if (mRemoveButton != nullptr)
        repaint();
    Button::mouseEnter(e);
}

void EditableButton::OnGroupExit(const juce::MouseEvent& e)
{
    if (mRemoveButton != nullptr)
        RestoreStateColours(true);
    Button::mouseExit(e);
}

void EditableButton::mouseExit(const juce::MouseEvent& e)
{
    // The pointer has left the button itself but is still over its group, for instance on the
    // remove button. Only the label colour is restored here; the background waits for OnGroupExit.
    if (IsMouseOverGroup())
        RestoreStateColours(false);
    Button::mouseExit(e);
}

} // namespace Ondrel::JuceOndrelLib
