/*
 * Implements a form that lives in a temporary desktop window created for each showing. Open or
 * RunModal calls ShowWindow, which darkens the parent, wraps the dialog in a new window and
 * listens to it. A modal run ends through exitModalState and its callback, a non-modal one through
 * the window being hidden and a posted message; both store the field values first and then meet in
 * TearDownWindow. The window never owns the dialog, so the dialog is detached from it before the
 * window is deleted. Adding buttons, fields or a description lays everything out again.
 */
#include "dialogs/OndrelDialog.h"
#include "DeclarativeUI/component/KeysRecord.h"

#include "colours/AColour.h"
#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "DeclarativeUI/builder/SShared.h"
#include "xml/XMLUtils.h"
#include "dialogs/CloseNonModalMessage.h"
#include "dialogs/TempDialog.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdlib>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::SmartComponent;

// The name doubles as the window title until SetWindowTitle is called. The base size is kept apart
// from the current size because LayoutChildren computes the height from it.
OndrelDialog::OndrelDialog(const std::string& name, int width, int height, juce::Component* host, bool onTop)
    : SmartComponent(name), mWindowTitle(name), mBaseWidth(width), mBaseHeight(height), mHost(host),
      mTransparentPanel(name + "_TransparentPanel"), mOnTop(onTop)
{
    setBounds(getX(), getY(), width, height);
    addAndMakeVisible(mDescription);
    mTransparentPanel.setVisible(false);
    DeclarativeUI::MakeOwnedSignal(mCloseSignal, *this, "ButtonClosePressed", DeclarativeUI::e_void_void);
}

OndrelDialog::~OndrelDialog()
{
    // The window holds this dialog as content it doesn't own and as a listener, so both ties are
    // cut before the window is deleted.
    if (mWindow != nullptr) {
        mWindow->removeComponentListener(this);
        mWindow->clearContentComponent();
        mWindow.reset();
    }
    for (ButtonEntry& entry : mButtons)
        entry.button->removeListener(this);
    for (TextFieldEntry& entry : mTextFields)
        entry.editor->removeListener(this);
    // mParentComponent is a plain pointer: once set, the parent must still exist when the dialog
    // is destroyed.
    if (mParentComponent != nullptr)
        mParentComponent->removeChildComponent(&mTransparentPanel);
}

std::unique_ptr<OndrelDialog> OndrelDialog::Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                   DeclarativeUI::SShared& shared)
{
    const auto* title = node->first_attribute("window-title");
    XMLUtils::ThrowIfAttributeMissing(title, __FILE__, __LINE__, "window-title", name);
    // The GUI's root is the component the editor hosts: the window centres around it. No owner
    // asks for dialogs below other windows, so XML dialogs stay on top.
    auto dialog = std::make_unique<OndrelDialog>(name, 0, 0, shared.mRootComponent, true);
    dialog->SetWindowTitle({title->value(), title->value_size()});
    // Null means the attribute is absent, which leaves the member's default in place. A value that
    // isn't a number becomes 0 through atoi.
    const auto text = [node](const char* attribute) -> const char* {
        const auto* found = node->first_attribute(attribute);
        return found != nullptr ? found->value() : nullptr;
    };
    if (const char* inset = text("padding-w"))
        dialog->mFieldInset = std::atoi(inset);
    if (const char* height = text("comp-h"))
        dialog->mComponentHeight = static_cast<float>(std::atoi(height));
    if (const char* length = text("edit-length"))
        dialog->mEditLength = std::atoi(length);
    const auto& constants = shared.mNumericConstants;
    // Three cases: absent leaves the panel's colour alone, true gives half-transparent black,
    // false a fully transparent colour.
    if (const auto darkening = XMLUtils::GetOptionalBoolAttribute("darkening-parent", node, nullptr, constants)) {
        const juce::Colour colour(*darkening ? kDarkeningColour : 0x00FFFFFFu);
        if (dialog->mTransparentPanel.Background().GetColour() != colour) {
            dialog->mTransparentPanel.Background().SetColour(colour);
            dialog->mTransparentPanel.repaint();
        }
    }
    if (const auto modal = XMLUtils::GetOptionalBoolAttribute("modal", node, nullptr, constants))
        dialog->mModal = *modal;
    return dialog;
}

void OndrelDialog::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    // The parent is remembered now because showing the dialog moves it into its window, after
    // which getParentComponent no longer gives the GUI parent.
    mParentComponent = dynamic_cast<SmartComponent*>(getParentComponent());
    if (mParentComponent == nullptr)
        throw CException("The parent component of toplevel " + getName().toStdString() + " should be a smartcomponent",
                         __FILE__, __LINE__);
    // The panel is added hidden; ShowWindow sizes it and makes it visible.
    mParentComponent->addChildComponent(&mTransparentPanel);
}

// --- content ---------------------------------------------------------------------------------

void OndrelDialog::SetDescription(const juce::String& text, int height)
{
    mDescription.setText(text, juce::dontSendNotification);
    // With a dialog height of 130, a height of -1 gives 130 - 5 - 32 = 93, the space above the
    // button row.
    const int labelHeight = height == -1 ? getHeight() - mSpacingY - mButtonRowHeight : height;
    if (text.isEmpty())
        mDescription.setBounds(mMarginX, mSpacingY, 0, 0);
    else
        mDescription.setBounds(mMarginX, mSpacingY, getWidth() - 2 * mMarginX, labelHeight);
    LayoutChildren();
}

void OndrelDialog::ShowError(const juce::String& text, bool /*enableOk*/)
{
    // This call is virtual, so a derived class may replace the 30 with a height of its own.
    SetDescription(text, 30);
    mDescription.setFont(mDescription.getFont().boldened());
    mDescription.setColour(juce::Label::textColourId, juce::Colours::red);
    mDescription.setVisible(true);
}

void OndrelDialog::AddButton(const juce::String& text, ButtonCallback callback)
{
    auto button = std::make_unique<juce::TextButton>(text);
    button->addListener(this);
    addAndMakeVisible(*button);
    // The position in mButtons is the button's index and the result of a modal run, so the order
    // of the AddButton calls matters to callers.
    mButtons.push_back({std::move(button), std::move(callback)});
    LayoutChildren();
}

void OndrelDialog::AddTextField(const std::string& name, const std::string& label, const std::string& defaultText,
                                int height, int maxLength, ButtonCallback callback, bool noValidation)
{
    auto editor = std::make_unique<juce::TextEditor>(name);
    addAndMakeVisible(*editor);
    editor->setWantsKeyboardFocus(true);
    // One limit is kept for the whole dialog: the latest field added sets it.
    mEditLength = maxLength;
    // Passing true hands the filter over to the editor, which deletes it.
    editor->setInputFilter(new juce::TextEditor::LengthAndCharacterRestriction(maxLength, {}), true);
    editor->addListener(this);
    editor->setText(defaultText, true);
    editor->setSize(getWidth() - 2 * mFieldInset, height);
    editor->setSelectAllWhenFocused(true);
    auto fieldLabel = std::make_unique<juce::Label>(label, label);
    // The label is attached to the left of the editor and follows it, so LayoutChildren never
    // places labels; the field inset is the room they have.
    fieldLabel->attachToComponent(editor.get(), true);
    addAndMakeVisible(*fieldLabel);
    mLabels.push_back(std::move(fieldLabel));
    // The layout stack holds a plain pointer to an editor owned by mTextFields. It has to be taken
    // before the next statement moves the editor away.
    mLayoutStack.push_back(editor.get());
    mTextFields.push_back({std::move(editor), std::move(callback), noValidation});
    LayoutChildren();
}

void OndrelDialog::SetCustomComponent(juce::Component* component)
{
    // The former component is only detached, not deleted. Its owner must keep it alive while it is
    // set here, and can pass null to take it out.
    if (mCustomComponent != nullptr)
        removeChildComponent(mCustomComponent);
    mCustomComponent = component;
    if (component != nullptr)
        addAndMakeVisible(component);
    LayoutChildren();
}

// An index past the end gives null here and in the two getters below, so callers can probe for an
// optional button, field or label.
juce::TextButton* OndrelDialog::GetButton(std::size_t index) const
{
    return index < mButtons.size() ? mButtons[index].button.get() : nullptr;
}

juce::TextEditor* OndrelDialog::GetTextField(std::size_t index) const
{
    return index < mTextFields.size() ? mTextFields[index].editor.get() : nullptr;
}

juce::Label* OndrelDialog::GetFieldLabel(std::size_t index) const
{
    return index < mLabels.size() ? mLabels[index].get() : nullptr;
}

// --- layout ----------------------------------------------------------------------------------

void OndrelDialog::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    // The height is computed from the base height, not the current one, so repeated passes don't
    // add up: a base of 130 and a component of 200 give 330 each time. The size is read only after
    // this.
    if (mCustomComponent != nullptr)
        setSize(mBaseWidth, mCustomComponent->getHeight() + mBaseHeight);
    const int width = getWidth();
    const int height = getHeight();
    const int count = static_cast<int>(mButtons.size());
    // Buttons are 80 wide with a gap of 20 while they fit. Three need 300; in a width of 240 they
    // shrink to 240 / 3 - 20 = 60.
    int buttonWidth = 80;
    if (count > 0 && (mButtonGap + 80) * count > width)
        buttonWidth = width / count - mButtonGap;
    // The row is aligned right, with a gap after the last button too: in a width of 600, three
    // buttons start at 300, 400 and 500, and the last ends at 580.
    for (int i = 1; i <= count; ++i)
        mButtons[static_cast<std::size_t>(i - 1)].button->setBounds(
            width - (count - i + 1) * (buttonWidth + mButtonGap), height - mButtonRowHeight + mSpacingY, buttonWidth,
            mButtonRowHeight - 2 * mSpacingY);
    // Fields stack from the bottom of the description: with a height of 50 the first is at 5 + 50
    // + 5 = 60, and one of height 25 puts the next at 90. A collapsed description moves the first
    // up to 10.
    int y = mDescription.getY() + mDescription.getHeight() + mSpacingY;
    for (juce::Component* component : mLayoutStack) {
        component->setBounds(mFieldInset, y, width - 2 * mFieldInset, component->getHeight());
        y += component->getHeight() + mSpacingY;
    }
    if (mCustomComponent != nullptr)
        mCustomComponent->setTopLeftPosition(mMarginX, y);
    // Inside its window the window places it below the title bar.
    juce::Component* parent = getParentComponent();
    if (parent != nullptr && parent != mWindow.get())
        setCentreRelative(0.5f, 0.5f);
}

void OndrelDialog::childBoundsChanged(juce::Component* child)
{
    // Moves of buttons, fields and labels are ignored. The null test is needed because a null
    // child would otherwise match an unset mCustomComponent.
    if (child == nullptr || child != mCustomComponent)
        return;
    setSize(getWidth(), mButtons.empty() ? child->getHeight() : child->getHeight() + 30);
}

void OndrelDialog::visibilityChanged()
{
    SmartComponent::visibilityChanged();
    if (mCustomComponent != nullptr)
        mCustomComponent->setVisible(isVisible());
    RepaintPaintBounds();
}

// --- editing and buttons ---------------------------------------------------------------------------

void OndrelDialog::OnTextEdited(juce::TextEditor& editor)
{
    // The callback's return value isn't used here. A callback must not add a field, since that
    // could reallocate the vector this loop is walking through.
    for (TextFieldEntry& entry : mTextFields)
        if (entry.editor.get() == &editor && entry.callback)
            entry.callback(this);
}

// Typing, Return and Escape all end in OnTextEdited, so a field's callback isn't told which of
// them happened.
void OndrelDialog::textEditorTextChanged(juce::TextEditor& editor)
{
    OnTextEdited(editor);
}

void OndrelDialog::textEditorReturnKeyPressed(juce::TextEditor& editor)
{
    OnTextEdited(editor);
}

void OndrelDialog::textEditorEscapeKeyPressed(juce::TextEditor& editor)
{
    OnTextEdited(editor);
}

void OndrelDialog::comboBoxChanged(juce::ComboBox* /*comboBox*/) {}

int OndrelDialog::IndexOfButton(const juce::Button* button) const
{
    for (std::size_t i = 0; i < mButtons.size(); ++i)
        if (mButtons[i].button.get() == button)
            return static_cast<int>(i);
    return -1;
}

void OndrelDialog::RunButton(std::size_t index)
{
    // The index must be valid; buttonClicked checks it. The reference points into mButtons, so the
    // callback must not add buttons. An empty callback counts as true, and one returning false
    // keeps a modal dialog open.
    const ButtonCallback& callback = mButtons[index].callback;
    // A non-modal dialog is closed by its callback, never here.
    if ((!callback || callback(this)) && mModal && mWindow != nullptr)
        mWindow->exitModalState(static_cast<int>(index));
}

void OndrelDialog::buttonClicked(juce::Button* button)
{
    const int index = IndexOfButton(button);
    if (index >= 0)
        RunButton(static_cast<std::size_t>(index));
}

// --- values ----------------------------------------------------------------------------------------

void OndrelDialog::StoreFieldValues()
{
    // Values are keyed by the editor's name: of two fields with the same name, the later one wins.
    for (const TextFieldEntry& entry : mTextFields)
        mValues[entry.editor->getName().toStdString()] = entry.editor->getText().toStdString();
}

std::string OndrelDialog::GetAttributeValue(const std::string& name) const
{
    // Reads the stored values, not the editors, so a field's text is found only after
    // StoreFieldValues has run.
    const auto found = mValues.find(name);
    if (found != mValues.end())
        return found->second;
    OLOG("gui", CLog::kError, "Attribute ", name, " not found for dialog ", getName().toStdString());
    return {};
}

// --- showing and closing -------------------------------------------------------------------------

void OndrelDialog::ShowWindow(juce::Colour background)
{
    // The parent is unknown unless UpdateAfterChildrenLoading has run; a dialog without one simply
    // darkens nothing.
    if (mParentComponent != nullptr) {
        mTransparentPanel.setBounds(mTransparentPanel.getX(), mTransparentPanel.getY(), mParentComponent->getWidth(),
                                    mParentComponent->getHeight());
        mTransparentPanel.setVisible(true);
        mTransparentPanel.toFront(false);
    }
    // When shown again with a window still present, the dialog first lets go of the old one, so
    // replacing it neither reports to this listener nor keeps the dialog as its content.
    if (mWindow != nullptr) {
        mWindow->removeComponentListener(this);
        mWindow->clearContentComponent();
    }
    mWindow = std::make_unique<TempDialog>(*this, background);
    if (mOnTop)
        mWindow->setAlwaysOnTop(true);
    mWindow->addComponentListener(this);
    // The window resizes to fit the dialog, and adding it as content makes the dialog visible
    // again after an earlier teardown. Centring must follow, as it uses the resulting size.
    mWindow->setContentNonOwned(this, true);
    mWindow->setName(mWindowTitle);
    mWindow->centreAroundComponent(mHost, mWindow->getWidth(), mWindow->getHeight());
    if (!mWindow->isOnDesktop())
        mWindow->addToDesktop();
}

void OndrelDialog::RunModal(ResultCallback onResult)
{
    ShowWindow(juce::Colour(kModalBackground));
    // The dialog may be destroyed before the callback runs; the SafePointer is then null and only
    // the result is passed on.
    juce::Component::SafePointer<OndrelDialog> self(this);
    // The callback runs from the message loop once the modal state has ended, so the
    // window is never deleted from inside its own callbacks.
    mWindow->enterModalState(true, juce::ModalCallbackFunction::create([self, onResult](int result) {
                                 if (self != nullptr) {
                                     // Values are read first and onResult is called last, so the
                                     // receiver can use GetAttributeValue with the window already
                                     // gone.
                                     self->StoreFieldValues();
                                     self->TearDownWindow();
                                 }
                                 if (onResult)
                                     onResult(result);
                             }));
    Raise(BuiltInSignal::IsVisible);
    // Without text fields there is nothing to type into, so the keys are not asked for.
    if (!mTextFields.empty())
        DeclarativeUI::KeysRecord::Give(*this);
}

void OndrelDialog::Open()
{
    // Opened this way, a modal dialog reports no result; a caller that needs it uses RunModal with
    // a callback.
    if (mModal) {
        RunModal();
        return;
    }
    ShowWindow(AColour::GetInstance()->GetColour("window-bg"));
    mWindow->setVisible(true);
    mWindow->toFront(true);
    mWindow->setAlwaysOnTop(true);
    Raise(BuiltInSignal::IsVisible);
    if (!mTextFields.empty())
        DeclarativeUI::KeysRecord::Give(*this);
}

void OndrelDialog::Close()
{
    DeclarativeUI::EmitOwnedSignal(mCloseSignal);
    setVisible(false);
    if (mWindow == nullptr)
        return;
    // The result -1 can't be mistaken for a button index. The window is torn down later, in the
    // callback RunModal installed.
    if (mModal) {
        mWindow->exitModalState(-1);
        return;
    }
    // Hiding the window triggers componentVisibilityChanged, which stores the values and posts the
    // teardown.
    mWindow->setVisible(false);
    if (juce::Component* content = mWindow->getContentComponent())
        content->setVisible(false);
}

void OndrelDialog::componentVisibilityChanged(juce::Component& component)
{
    // A modal dialog stores its values and tears down in its modal callback, so only the hiding of
    // a non-modal window matters here.
    if (mModal || &component != mWindow.get() || component.isVisible())
        return;
    StoreFieldValues();
    // The window is still inside its own visibility notification and can't be deleted yet, so the
    // teardown waits for the message loop.
    postMessage(new CloseNonModalMessage());
}

void OndrelDialog::handleMessage(const juce::Message& message)
{
    // The window may be gone already, for instance when two close messages were queued; the second
    // then does nothing.
    if (dynamic_cast<const CloseNonModalMessage*>(&message) != nullptr && mWindow != nullptr)
        TearDownWindow();
}

void OndrelDialog::TearDownWindow()
{
    if (mWindow == nullptr)
        return;
    // The listener goes first, so that nothing below is taken for the user closing the window.
    mWindow->removeComponentListener(this);
    mWindow->removeFromDesktop();
    mWindow->clearContentComponent();
    mTransparentPanel.setVisible(false);
    setVisible(false);
    mWindow.reset();
    // Raised last: handlers find the window deleted and the dialog hidden.
    Raise(BuiltInSignal::SwitchToNotVisible);
}

} // namespace Ondrel::JuceOndrelLib
