// The text box: construction, edit mode, mouse, keys and focus, look and layout.
#include "widgets/textboxes/TextBox.h"
#include "DeclarativeUI/component/DeferredKeys.h"
#include "DeclarativeUI/component/KeysRecord.h"
#include "DeclarativeUI/component/KeysHold.h"

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "widgets/textboxes/RemoveCharactersFilter.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace Ondrel::JuceOndrelLib {

namespace {

using DeclarativeUI::ISmartComponentListener;

// The nine characters a file name may not hold.
constexpr const char* kFilenameForbidden = "\\/:*?\"<>|";
// The placeholder's alpha over the text colour.
constexpr juce::uint8 kPlaceholderAlpha = 0xB2;

} // namespace

// Gathers the editor's settings first and makes an editor, if one is needed at once, as the last
// step, so that it starts with all of them. Virtual calls made from here reach TextBox's own
// versions, not a subclass's: a subclass has to attach itself to an editor made this early.
TextBox::TextBox(const std::string& name, const STextBoxAttribute& attributes)
    : SmartComponent(name),
      mDiscreteOffset(attributes.discreteOffset),
      mForceEmptyText(attributes.forceEmptyText),
      mHideEditorIfNotFocused(attributes.hideEditorIfNotFocused),
      mDataType(attributes.dataType),
      mEditable(attributes.editable),
      mShowScrollbar(attributes.showScrollbar),
      mScrollbarWidth(attributes.scrollbarWidth),
      mEmptyText(attributes.emptyText),
      mImmediateTextUpdate(attributes.immediateTextUpdate),
      mJustifyTextEditor(attributes.justifyTextEditor),
      mFitToText(attributes.fitToText),
      mDontEditOnSimpleClick(attributes.dontEditOnSimpleClick),
      mFocusedBorderColour(attributes.focusedBorderColour),
      mGlobalMouseHandler(this)
{
    // Made up front, unlike the signals that RegisterSignalImpl makes when their name is asked
    // for.
    DeclarativeUI::MakeOwnedSignal(mTextValidatedSuccessfully, *this, "TextValidatedSuccessfully",
                                   DeclarativeUI::e_void_string);
    mEditorSettings.name = juce::String::fromUTF8(name.c_str()) + " TextEditor";
    mEditorSettings.multiLine = attributes.multiline;
    mEditorSettings.returnStartsNewLine = attributes.returnStartsNewLine;
    mEditorSettings.passwordChar = attributes.passwordChar;
    // Must be read before SetEditable, which ends in enablementChanged and writes this colour, or
    // the disabled one, into the background.
    mNormalFillColour = Background().GetColour();
    SetEditable(attributes.editable);
    AddEditorListener(this);
    InstallInputFilter(attributes.maxLength);

    // The box's drawable paints background and border.
    for (int id : {juce::TextEditor::backgroundColourId, juce::TextEditor::focusedOutlineColourId,
                   juce::TextEditor::outlineColourId, juce::TextEditor::shadowColourId})
        SetEditorColour(id, juce::Colours::transparentBlack);

    // Defaults that the XML read afterwards may override.
    Background().SetColour(juce::Colour(0xFF000000u));
    SetTextColour(juce::Colours::white);
    Border().SetColour(juce::Colour(0xFFFFFFFFu));

    // Transparent white (0x00FFFFFF) stands for "not given"; the editor then keeps its own colour.
    if (attributes.highlightColour != juce::Colour(kUnsetColour))
        SetEditorColour(juce::TextEditor::highlightColourId, attributes.highlightColour);
    if (attributes.highlightedTextColour != juce::Colour(kUnsetColour))
        SetEditorColour(juce::TextEditor::highlightedTextColourId, attributes.highlightedTextColour);

    // Brings border, editor visibility and global listening into the idle state through the same
    // path that later ends an edit.
    SetEditing(false);
    if (attributes.useIBeamCursor)
        setMouseCursor(juce::MouseCursor::IBeamCursor);
    // The box cannot draw these itself: wrapped lines, a scrolled view, masked characters.
    if (attributes.multiline || attributes.showScrollbar || attributes.passwordChar != 0)
        MakeEditor();
}

TextBox::~TextBox()
{
    // A mouse release that still arrives finds no owner and does nothing.
    mGlobalMouseHandler.mOwner = nullptr;
    mGlobalWatch.Set(false);
    if (mEditor) {
        // Listeners and filter come off before the editor is destroyed, so that nothing it does on
        // its way out calls back into a box that is being torn down.
        for (juce::TextEditor::Listener* listener : mEditorListeners)
            mEditor->removeListener(listener);
        mEditor->setInputFilter(nullptr, false);
        mEditor.reset();
    }
}

// Filename boxes work by exclusion, the others by a list of allowed characters. In JUCE's
// restriction an empty list allows all characters and a maximum length of 0 means no limit.
void TextBox::InstallInputFilter(int maxLength)
{
    switch (mDataType) {
    case Filename:
        mInputFilter = std::make_unique<RemoveCharactersFilter>(kFilenameForbidden, maxLength);
        break;
    case LimitedString:
        mInputFilter = std::make_unique<juce::TextEditor::LengthAndCharacterRestriction>(maxLength,
                                                                                        kLimitedStringCharacters);
        break;
    case Dec:
        mInputFilter = std::make_unique<juce::TextEditor::LengthAndCharacterRestriction>(maxLength, "0123456789");
        break;
    case Hex:
        mInputFilter = std::make_unique<juce::TextEditor::LengthAndCharacterRestriction>(maxLength,
                                                                                        "0123456789ABCDEFabcdefx");
        break;
    default:
        mInputFilter = std::make_unique<juce::TextEditor::LengthAndCharacterRestriction>(maxLength, "");
        break;
    }
    // The false leaves ownership with mInputFilter; the editor just borrows the pointer.
    if (mEditor)
        mEditor->setInputFilter(mInputFilter.get(), false);
}

void TextBox::SetInputRestriction(int maxLength, const char* allowedCharacters)
{
    // The assignment below destroys the old filter, so the editor must let go of it first.
    if (mEditor)
        mEditor->setInputFilter(nullptr, false);
    // A null list counts as an empty one: all characters pass, and just the length is limited.
    mInputFilter = std::make_unique<juce::TextEditor::LengthAndCharacterRestriction>(
        maxLength, juce::String::fromUTF8(allowedCharacters != nullptr ? allowedCharacters : ""));
    if (mEditor)
        mEditor->setInputFilter(mInputFilter.get(), false);
}

void TextBox::AddEditorListener(juce::TextEditor::Listener* listener)
{
    // Null and duplicates are ignored, so one removal is enough to detach a listener.
    if (listener == nullptr || std::find(mEditorListeners.begin(), mEditorListeners.end(), listener) !=
                                   mEditorListeners.end())
        return;
    // The list does not own its listeners. It is kept apart from the editor because listeners may
    // be added before there is one, and a silent fill takes them off and puts them back from here.
    mEditorListeners.push_back(listener);
    if (mEditor)
        mEditor->addListener(listener);
}

void TextBox::RemoveEditorListener(juce::TextEditor::Listener* listener)
{
    const auto found = std::find(mEditorListeners.begin(), mEditorListeners.end(), listener);
    if (found == mEditorListeners.end())
        return;
    mEditorListeners.erase(found);
    if (mEditor)
        mEditor->removeListener(listener);
}

// --- edit mode -------------------------------------------------------------------

bool TextBox::EditorHasFocus() const
{
    // The true also counts the focus of a component inside the editor.
    return mEditor && mEditor->hasKeyboardFocus(true);
}

void TextBox::EmitCurrentlyEditing(bool editing)
{
    DeclarativeUI::EmitOwnedSignal(mCurrentlyEditing, editing ? 1 : 0);
}

void TextBox::UpdateGlobalListening()
{
    // Depends on edit mode and on the focus, so it has to run again after a change of either one.
    mGlobalWatch.Set(mEditing || EditorHasFocus());
}

// Switches the look and the focus, but does not commit: a caller that wants the typed text kept
// calls CommitText first, as EndEditing does.
void TextBox::SetEditing(bool editing)
{
    mEditing = editing;
    // The hold exists from the first StartEditing on; before that there is nothing to end.
    if (!editing && mKeysHold && mEditor)
        (*mKeysHold)->EndFor(*mEditor);
    UpdateBorderColour(editing);
    if (editing)
        GetEditor();
    if (mHideEditorIfNotFocused) {
        // An empty box keeps its editor visible so that the placeholder can show. Leaving "abc"
        // hides the editor and shows the drawn text; leaving "" does the reverse. The two are
        // never both switched on here.
        const bool editorVisible = editing || GetEditorText().isEmpty();
        SetEditorVisible(editorVisible);
        SetTextShown(!editorVisible);
        // An editor that stays visible because it is empty would otherwise keep the keys after the
        // edit has ended.
        if (editorVisible && !editing && EditorHasFocus())
            mEditor->giveAwayKeyboardFocus();
    }
    if (editing && mFocusEditorWhenEditing)
        StartEditing();
    // Comes after the focus moves above, since the focus counts as well as mEditing.
    UpdateGlobalListening();
    EmitCurrentlyEditing(editing);
}

// Gives the editor the keys and selects its text, but leaves mEditing alone. SetEditing calls it
// for a full edit; mouseDown and focusGained call it directly.
void TextBox::StartEditing()
{
    ForEachListener([this](ISmartComponentListener* listener) { listener->onSmartComponentFocusGained(this); });
    UpdateEditorTitle();
    juce::TextEditor& editor = GetEditor();
    // A hand-off of the keys asked for before (posted, after a menu, on a timer) no longer lands.
    DeclarativeUI::DeferredKeys::EditBegan();
    DeclarativeUI::KeysRecord::Give(editor, DeclarativeUI::KeysRecord::Reach::EvenUnwanted);
    // The focus may have moved although mEditing did not change.
    UpdateGlobalListening();
    SelectAllText();
    // The hold is shared between boxes and may outlast this one, so the test handed to it goes
    // through a SafePointer and answers false once the box is gone.
    if (!mKeysHold)
        mKeysHold = std::make_unique<juce::SharedResourcePointer<DeclarativeUI::KeysHold>>();
    (*mKeysHold)->Follow(editor, [box = juce::Component::SafePointer<TextBox>(this)] {
        return box != nullptr && box->IsEditable();
    });
}

void TextBox::SelectAllText()
{
    juce::TextEditor& editor = GetEditor();
    // Drops an old selection and anchors the new one at 0; the next call extends it, which leaves
    // the caret at the end.
    editor.setCaretPosition(0);
    editor.moveCaretToEnd(true);
}

void TextBox::CommitText()
{
    // Typed text takes the same pipeline as other input. With no editor made yet, the kept text is
    // used.
    FilterInputText(GetEditorText().toStdString());
}

void TextBox::EndEditing()
{
    // Before edit mode ends, so that the text shown afterwards is the new one. No validation is
    // announced; that is up to NotifyEditFinished.
    CommitText();
    SetEditing(false);
}

void TextBox::SetEditable(bool editable)
{
    mGestureAllowed = false;
    if (!editable) {
        // Text typed so far is taken, not dropped, when the box is switched off, and this happens
        // while mEditable still has its old value.
        CommitText();
        SetEditing(false);
    }
    mGestureAllowed = true;
    SetEditorEnabled(editable);
    mEditable = editable;
    // Called by hand because JUCE reports just changes of its own enabled state. It must follow
    // mEditable, which IsEditable reads to choose the background.
    enablementChanged();
}

bool TextBox::IsEditable() const
{
    // A disabled box still counts as editable if it reacts to the mouse while disabled, provided
    // mEditable is on.
    return mEditable && (!IsDisabledHere() || mReactToMouseWhenDisabled);
}

void TextBox::NotifyEditFinished(bool validated)
{
    // Updated before the listeners run, so that HoldsTypedText and a later loss of focus no longer
    // see a difference. A cancelled edit leaves it as it was.
    if (validated)
        mGivenText = GetText();
    ForEachListener([this, validated](ISmartComponentListener* listener) {
        listener->onSmartComponentTextEditing(this, validated);
    });
    if (validated)
        DeclarativeUI::EmitOwnedSignal(mTextValidatedSuccessfully, GetText());
}

// An override replaces this step unless it calls it; SmartSearchBar's starts the search delay
// instead.
void TextBox::EncodeText()
{
    ForEachListener([this](ISmartComponentListener* listener) { listener->onSmartComponentTextChanged(this); });
}

// --- keys and focus of the editor ---------------------------------------------------

void TextBox::textEditorTextChanged(juce::TextEditor&)
{
    // Without immediate update the typed text waits for Return or the loss of the focus. With an
    // ellipsis mFullText still has to follow, because mouseDown restores the text from it.
    if (!mImmediateTextUpdate && !IsEllipsisOn())
        return;
    mFullText = GetEditorText().toStdString();
    if (mImmediateTextUpdate)
        CommitText();
}

void TextBox::textEditorReturnKeyPressed(juce::TextEditor&)
{
    // A Return that starts a new line, or one in a disabled box or editor, ends nothing.
    juce::TextEditor& editor = GetEditor();
    if (!editor.isEnabled() || !isEnabled() || IsDisabledHere() || editor.getReturnKeyStartsNewLine())
        return;
    // The placeholder becomes real text: with "Untitled" as the empty text, Return in an empty box
    // commits "Untitled". It has to be set before CommitText reads the editor.
    if (mForceEmptyText && editor.isEmpty())
        editor.setText(juce::String::fromUTF8(mEmptyText.c_str()), true);
    // Listeners and signals come after commit and end of edit mode, so they find the final text
    // and an idle box.
    CommitText();
    SetEditing(false);
    DeclarativeUI::EmitOwnedSignal(mReturnKeyPressed);
    NotifyEditFinished(true);
    ForEachListener([this](ISmartComponentListener* listener) { listener->onSmartComponentReturnKey(this); });
}

// Puts the earlier text back and ends the edit as not validated. SetText takes a view, so it is
// handed a copy of mGivenText instead of a view of the member.
void TextBox::textEditorEscapeKeyPressed(juce::TextEditor&)
{
    juce::TextEditor& editor = GetEditor();
    if (!editor.isEnabled())
        return;
    // A box whose typing updates its text at once takes back the text it was given.
    if (mValidateWhenLeft)
        SetText(std::string(mGivenText));
    // The false suppresses the change message, so typing is not simulated and EncodeText is called
    // by hand.
    editor.setText(juce::String::fromUTF8(GetText().c_str()), false);
    EncodeText();
    SetEditing(false);
    DeclarativeUI::EmitOwnedSignal(mEscapeKeyPressed);
    NotifyEditFinished(false);
}

void TextBox::textEditorFocusLost(juce::TextEditor&)
{
    juce::TextEditor& editor = GetEditor();
    const juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
    // Focus moving between the box and its editor does not end the edit. A null focus, as when the
    // window loses it, does.
    if (focused != this && focused != &editor) {
        mEditing = false;
        EmitCurrentlyEditing(false);
    }
    UpdateGlobalListening();
    // Filled before the commit, as on Return, so that an empty text is not what gets committed.
    if (mForceEmptyText && editor.isEmpty())
        editor.setText(juce::String::fromUTF8(mEmptyText.c_str()), true);
    // Must precede the comparison with mGivenText below, which reads the committed text.
    CommitText();
    // Another control of the window took the keys (a window that lost the focus leaves none focused).
    const bool leftForAnother = mValidateWhenLeft && focused != nullptr && focused != this && focused != &editor &&
                                GetText() != mGivenText;
    // Given "A", typed "B", then Tab: the texts differ and the edit ends validated. If the window
    // loses the focus instead, "B" is committed but not validated, unless a click outside had set
    // the pending flag. The flag is cleared before notifying, so it counts once.
    if (mEndEditPending || leftForAnother) {
        mEndEditPending = false;
        NotifyEditFinished(true);
    }
    DeclarativeUI::EmitOwnedSignal(mTextEditorFocusLost);
}

void TextBox::focusGained(FocusChangeType cause)
{
    if (mEditOnFocus) {
        // A hidden component cannot take the keyboard focus in JUCE, so the editor is made visible
        // before StartEditing. SetEditing(true) is not used here, as it could run StartEditing
        // itself and the call below would repeat it.
        if (mHideEditorIfNotFocused && !(IsEditorVisible() && EditorHasFocus())) {
            mEditing = true;
            GetEditor();
            UpdateGlobalListening();
            EmitCurrentlyEditing(true);
            SetEditorVisible(true);
            SetTextShown(false);
        }
        StartEditing();
    }
    SmartComponent::focusGained(cause);
}

void TextBox::focusOfChildComponentChanged(FocusChangeType)
{
    UpdateGlobalListening();
    if (IsEditable()) {
        if (EditorHasFocus()) {
            UpdateBorderColour(true);
            // Returning here keeps the caret where the user put it.
            return;
        }
        UpdateBorderColour(false);
    } else {
        Border().SetColour(mNormalBorderColour);
        repaint();
    }
    // Reached when the editor lacks the focus or the box is not editable: a long text shows its
    // beginning again and the selection goes.
    if (mEditor)
        mEditor->setCaretPosition(0);
}

// --- mouse -----------------------------------------------------------------------

void TextBox::mouseDown(const juce::MouseEvent& e)
{
    // The base handling may run code that deletes the box, so the pointer is checked before a
    // member is touched. The drag and double-click handlers do the same.
    const juce::Component::SafePointer<juce::Component> self(this);
    SmartComponent::mouseDown(e);
    if (self == nullptr || !IsEditable())
        return;
    if (isShowing())
        StartEditing();
    // The editor may hold a shortened text; the full one goes back in before the user edits it.
    if (IsEllipsisOn())
        FilterInputText(mFullText);
    // With mDontEditOnSimpleClick set, a click does not begin edit mode but keeps one already
    // begun: false || false gives false, false || true gives true.
    SetEditing(!mDontEditOnSimpleClick || mEditing);
    juce::TextEditor& editor = GetEditor();
    // The box got the click, so it is passed on in the editor's coordinates to place the caret.
    editor.mouseDown(e.getEventRelativeTo(&editor));
    repaint();
}

void TextBox::mouseDrag(const juce::MouseEvent& e)
{
    const juce::Component::SafePointer<juce::Component> self(this);
    SmartComponent::mouseDrag(e);
    if (self == nullptr || !IsEditable())
        return;
    // Uses an existing editor and never makes one: a drag needs the visible caret of an edit under
    // way.
    if (mEditor && mEditor->isCaretVisible() && mEditor->isEnabled())
        mEditor->mouseDrag(e.getEventRelativeTo(mEditor.get()));
}

void TextBox::mouseDoubleClick(const juce::MouseEvent& e)
{
    const juce::Component::SafePointer<juce::Component> self(this);
    SmartComponent::mouseDoubleClick(e);
    if (self == nullptr || !IsEditable())
        return;
    // Begins edit mode even where a simple click does not.
    SetEditing(true);
    juce::TextEditor& editor = GetEditor();
    // Selects from the start of the caret's line to the end of the text, which in a single-line
    // box is the whole text.
    editor.moveCaretToStartOfLine(false);
    editor.moveCaretToEnd(true);
    repaint();
}

void TextBox::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // Breaks the loop when the editor hands the event back to this box while the call below is
    // still running.
    if (mInWheelMove)
        return;
    juce::Component::mouseWheelMove(e, wheel);
    if (!mShowScrollbar)
        return;
    mInWheelMove = true;
    // The editor scrolls its viewport when it can, else it passes the event back up to this box.
    juce::TextEditor& editor = GetEditor();
    editor.mouseWheelMove(e.getEventRelativeTo(&editor), wheel);
    mInWheelMove = false;
}

void TextBox::GlobalMouseHandler::mouseUp(const juce::MouseEvent& e)
{
    if (mOwner == nullptr)
        return;
    // A drag that selected text may end outside the box; that release must not end the edit.
    if (e.mouseWasDraggedSinceMouseDown() && mOwner->mEditor && !mOwner->mEditor->getHighlightedRegion().isEmpty())
        return;
    if (mOwner->isMouseOver(false))
        return;
    if (mOwner->EditorHasFocus() || mOwner->mEditing) {
        // The click went where nothing takes the keys: a box that validates left edits does it now.
        if (mOwner->mValidateWhenLeft && mOwner->EditorHasFocus()) {
            // Committed first so that the comparison sees the typed text. Notifying then sets
            // mGivenText to it, and a later loss of focus finds no difference to validate again.
            mOwner->CommitText();
            mOwner->SetEditing(false);
            if (mOwner->GetText() != mOwner->mGivenText)
                mOwner->NotifyEditFinished(true);
            return;
        }
        // Set before SetEditing, which may take the focus away; textEditorFocusLost uses up the
        // flag and sends the validation.
        mOwner->SetEndEditPending(true);
        mOwner->SetEditing(false);
    }
}

// --- look and layout -------------------------------------------------------------------

void TextBox::UpdateBorderColour(bool focused)
{
    if (focused) {
        Border().SetColour(mFocusedBorderColour);
        // With no focus colour given the border turns transparent, but the caret takes the text
        // colour so that it stays visible.
        SetEditorColour(juce::CaretComponent::caretColourId,
                        mFocusedBorderColour == juce::Colour(kUnsetColour) ? GetTextColour() : mFocusedBorderColour);
    } else {
        Border().SetColour(mNormalBorderColour);
    }
    repaint();
}

void TextBox::enablementChanged()
{
    // Goes by IsEditable, not by the enabled state alone, so an enabled read-only box also gets
    // the disabled fill.
    Background().SetColour(IsEditable() ? mNormalFillColour : mDisableColour);
    SmartComponent::enablementChanged();
}

void TextBox::SetEmptyText(const std::string& text)
{
    mEmptyText = text;
    mEditorSettings.placeholder = juce::String::fromUTF8(text.c_str());
    // Derived from the text colour at 0xB2, 178 of 255 or about 70 %, so SetTextColour has to call
    // this method again.
    mEditorSettings.placeholderColour = GetTextColour().withAlpha(kPlaceholderAlpha);
    if (mEditor)
        mEditor->setTextToShowWhenEmpty(mEditorSettings.placeholder, mEditorSettings.placeholderColour);
    else
        repaint();
}

void TextBox::SetTextColour(juce::Colour colour)
{
    SmartComponent::SetTextColour(colour);
    // Reads the colour back after the base class has taken it, instead of using the argument.
    SetEditorColour(juce::TextEditor::textColourId, GetTextColour());
    if (!mEmptyText.empty())
        SetEmptyText(mEmptyText);
    // The editor's text keeps the colour it was typed in: it is filled again.
    mEditorSettings.textColour = GetTextColour();
    if (mEditor) {
        const juce::String text = mEditor->getText();
        FillEditorSilently([&] {
            // JUCE's setText does nothing when the text is unchanged, so the editor is cleared to
            // make it take the new colour. The silent fill keeps this from counting as typing.
            mEditor->clear();
            mEditor->setText(text, false);
        });
    }
    repaint();
}

void TextBox::SetFont(const juce::Font& font, bool alsoSetSize)
{
    SmartComponent::SetFont(font, alsoSetSize);
    // The drawable's font is the reference, since the base class has just applied the change to
    // it.
    mEditorSettings.font = Text().GetFont();
    if (mEditor)
        mEditor->applyFontToAllText(Text().GetFont(), true);
}

// The title follows the displayed text; StartEditing refreshes it before the editor gets the keys.
void TextBox::UpdateEditorTitle()
{
    SetEditorTitle(juce::String::fromUTF8(GetText().c_str()));
}

void TextBox::SetEditorTitle(const juce::String& title)
{
    mEditorSettings.title = title;
    if (mEditor)
        mEditor->setTitle(title);
}

void TextBox::SetAccessibilityInfo(const juce::String& title, const juce::String& description,
                                   const juce::String& help, bool notify)
{
    // Kept even when there is no editor yet, so that one made later can start with them.
    mEditorSettings.title = title;
    mEditorSettings.description = description;
    mEditorSettings.help = help;
    if (mEditor) {
        mEditor->setTitle(title);
        mEditor->setDescription(description);
        mEditor->setHelpText(help);
        // The editor may have no handler, hence the null check inside.
        if (notify)
            if (juce::AccessibilityHandler* handler = mEditor->getAccessibilityHandler())
                handler->notifyAccessibilityEvent(juce::AccessibilityEvent::titleChanged);
    }
    SmartComponent::SetAccessibilityInfo(title, description, help, notify);
}

std::unique_ptr<juce::AccessibilityHandler> TextBox::createAccessibilityHandler()
{
    return std::make_unique<TextBoxAH>(*this);
}

juce::Rectangle<int> TextBox::EditorBoundsFromTextArea() const
{
    // The text part's rectangle in the box's pixels (own, or resolved over the box's area).
    const juce::Rectangle<float> area = Text().GetResolvedRect();
    // Rounds outwards so that no part of the text area is cut off: x 2.3 to 12.7 becomes 2 to 13,
    // a width of 11.
    const int left = static_cast<int>(std::floor(area.getX()));
    const int top = static_cast<int>(std::floor(area.getY()));
    const int right = static_cast<int>(std::ceil(area.getRight()));
    const int bottom = static_cast<int>(std::ceil(area.getBottom()));
    return {left, top, right - left, bottom - top};
}

void TextBox::LayoutEditor()
{
    SEditorSettings& settings = mEditorSettings;
    settings.bounds = EditorBoundsFromTextArea();
    const juce::Font font = Text().GetFont();
    settings.font = font;
    const bool multiLine = IsMultiLine();
    if (!multiLine) {
        settings.border = juce::BorderSize<int>(0);
        settings.leftIndent = 4;
        // Centres the line: height 24 and font height 14 give (24 - 14) / 2 = 5. A font taller
        // than the box gives a negative indent. Multi-line boxes keep their border and indents.
        settings.topIndent = (settings.bounds.getHeight() - static_cast<int>(font.getHeight())) / 2;
    }
    if (!mEditor) {
        // With no editor the box paints the text from these settings, so storing them needs a
        // repaint.
        repaint();
        return;
    }
    mEditor->setBounds(settings.bounds);
    if (!multiLine) {
        mEditor->setBorder(settings.border);
        mEditor->setIndents(settings.leftIndent, settings.topIndent);
    }
    mEditor->applyFontToAllText(font, true);
}

void TextBox::LayoutChildren()
{
    // The base layout goes first, as LayoutEditor reads the text part's rectangle.
    SmartComponent::LayoutChildren();
    LayoutEditor();
}

// Takes over what the XML has set since the constructor ran: the text, font and colours read here
// become the box's normal state.
void TextBox::UpdateAfterChildrenLoading()
{
    SetTextShown(false);
    // A "text" attribute reached the drawable directly: the editor shows it too.
    SetEditorText(GetText());
    // Comes after the editor has its text, on which the visibility depends.
    UpdateEditorVisibilityForText();
    if (IsMultiLine() && Text().GetLayout() == TextDrawable::SingleLine)
        Text().SetLayout(TextDrawable::MultiLine);
    mEditorSettings.bounds = EditorBoundsFromTextArea();
    if (mEditor)
        mEditor->setBounds(mEditorSettings.bounds);
    SetEditorColour(juce::TextEditor::textColourId, GetTextColour());
    mEditorSettings.font = Text().GetFont();
    if (mEditor)
        mEditor->applyFontToAllText(mEditorSettings.font, true);
    if (mJustifyTextEditor) {
        const int justification = Text().GetJustification();
        // A justification of 0 means none was set; the editor is then centred.
        SetEditorJustification(juce::Justification(justification != 0 ? justification
                                                                        : juce::Justification::centred));
    }
    // Repeated because the placeholder's colour comes from the text colour, which may have changed
    // since.
    if (!mEmptyText.empty())
        SetEmptyText(mEmptyText);
    // A border that was hidden becomes a transparent one that is shown. It looks the same when
    // idle, yet UpdateBorderColour can then show the focus by changing the colour alone.
    if (IsBorderShown()) {
        mNormalBorderColour = Border().GetColour();
    } else {
        mNormalBorderColour = juce::Colour(kUnsetColour);
        Border().SetColour(mNormalBorderColour);
    }
    SetBorderShown(true);
    // Must be stored before enablementChanged, which paints the fill from it.
    mNormalFillColour = Background().GetColour();
    enablementChanged();
}

bool TextBox::IsEllipsisOn() const
{
    return Text().IsEllipsisOn();
}

// --- signals and slots -------------------------------------------------------------

bool TextBox::RegisterSignalImpl(const std::string& name)
{
    using namespace DeclarativeUI;
    // These signals are made when their name is first asked for; other names go on to the base
    // class.
    if (name == "ReturnKeyPressed")
        return MakeOwnedSignal(mReturnKeyPressed, *this, name, e_void_void);
    if (name == "EscapeKeyPressed")
        return MakeOwnedSignal(mEscapeKeyPressed, *this, name, e_void_void);
    if (name == "TextEditorFocusLost")
        return MakeOwnedSignal(mTextEditorFocusLost, *this, name, e_void_void);
    if (name == "CurrentlyEditing")
        return MakeOwnedSignal(mCurrentlyEditing, *this, name, e_void_int);
    return SmartComponent::RegisterSignalImpl(name);
}

bool TextBox::RegisterSlotImpl(const std::string& name)
{
    using namespace DeclarativeUI;
    // The int slots take any non-zero value as true. "OpenEditor" with 0 leaves edit mode through
    // SetEditing, without a CommitText of its own.
    if (name == "SetTextBoxText")
        RegisterSlot(name, e_void_string,
                     std::function<void(const std::string&)>([this](const std::string& text) { SetText(text); }));
    else if (name == "SetEditable")
        RegisterSlot(name, e_void_int, std::function<void(int)>([this](int value) { SetEditable(value != 0); }));
    else if (name == "OpenEditor")
        RegisterSlot(name, e_void_int, std::function<void(int)>([this](int value) { SetEditing(value != 0); }));
    else
        return SmartComponent::RegisterSlotImpl(name);
    return true;
}

} // namespace Ondrel::JuceOndrelLib
