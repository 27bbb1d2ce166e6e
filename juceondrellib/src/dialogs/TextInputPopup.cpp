/*
 * Asks the user for a text and passes it to a callback whose result decides whether Return closes
 * the popup. UpdateAfterChildrenLoading finds the text box and sets the default buttons; Setup
 * then prepares one use with its texts and callback. The Ok button and the Return key reach that
 * callback by separate paths.
 */
#include "dialogs/TextInputPopup.h"

#include "log/CException.h"
#include "widgets/textboxes/TextBox.h"

#include <locale>

namespace Ondrel::JuceOndrelLib {

namespace {

// White space as the default locale classifies it; bytes from 0x80 never count.
bool IsBlank(char c)
{
    // The cast matters where char is signed: a byte of a UTF-8 sequence would be negative there
    // and pass the comparison.
    return static_cast<unsigned char>(c) < 0x80 && std::isspace(c, std::locale());
}

// " my preset " gives "my preset", keeping the inner blank; text of blanks alone ends with begin
// equal to end and gives an empty string.
std::string TrimBlanks(const std::string& text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

} // namespace

const std::string TextInputPopup::kTypeName = "TextInputPopup";

TextInputPopup::TextInputPopup(const std::string& name) : ATopLevelComponent(name, kDarkeningParent) {}

TextInputPopup::~TextInputPopup() = default;

std::unique_ptr<TextInputPopup> TextInputPopup::Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                       DeclarativeUI::SShared& shared)
{
    auto popup = std::make_unique<TextInputPopup>(name);
    popup->mLayoutMode = ByScale;
    popup->SetTopLevelAttributes(node, name, shared);
    return popup;
}

void TextInputPopup::UpdateAfterChildrenLoading()
{
    ATopLevelComponent::UpdateAfterChildrenLoading();
    BuildFromChildren();
    mTextBox = dynamic_cast<TextBox*>(FindChild("TextInputPopup Text Entry", true));
    if (mTextBox == nullptr)
        throw CException("Missing mandatory TextBox in TextInputPopup", __FILE__, __LINE__);
    // OkAction reads mOkCallback when clicked, so Setup can replace the callback without setting
    // the button again.
    SetButton(0, "Ok", [this] { return OkAction(); }, true, true);
    SetButton(1, "Cancel", [] { return true; }, true, true);
    mTextBox->AddListener(this);
}

void TextInputPopup::Setup(std::function<bool(const std::string&)> okCallback, std::string_view initialText,
                           std::string_view title, std::string_view titleIcon, int maxLength)
{
    if (DeclarativeUI::SmartComponent* titleComponent = GetTitleComponent(); titleComponent != nullptr) {
        titleComponent->SetText(title);
        // The icon is set only when there is a title component as well.
        if (DeclarativeUI::SmartComponent* icon = GetTitleIconComponent(); icon != nullptr)
            icon->SetText(titleIcon);
    }
    if (mTextBox != nullptr) {
        mTextBox->SetText(initialText);
        mTextBox->SetInputRestriction(maxLength, TextBox::kLimitedStringCharacters);
    }
    mOkCallback = std::move(okCallback);
    // Drops the cancel action of an earlier use, so a caller that wants one must call
    // SetCancelCallback after Setup.
    if (mCancelCallback)
        SetCancelCallback({});
}

void TextInputPopup::SetCancelCallback(const std::function<void()>& callback)
{
    mCancelCallback = callback;
    if (mCancelCallback)
        SetButton(
            1, "Cancel",
            [this] {
                mCancelCallback();
                return true;
            },
            true, true);
    else
        SetButton(1, "Cancel", [] { return true; }, true, true);
}

bool TextInputPopup::OkAction()
{
    // Without a callback there is nothing to refuse the text, so Ok succeeds.
    if (!mOkCallback)
        return true;
    return mOkCallback(TrimBlanks(mTextBox != nullptr ? mTextBox->GetText() : std::string()));
}

void TextInputPopup::LayoutChildren()
{
    if (mResizing)
        return;
    ATopLevelComponent::LayoutChildren();
    MeasureFixedHeight();
}

void TextInputPopup::Open()
{
    ATopLevelComponent::Open();
    if (mTextBox != nullptr)
        mOpeningKeys.Start();
}

void TextInputPopup::Close()
{
    mOpeningKeys.Stop();
    ATopLevelComponent::Close();
    if (mTextBox != nullptr)
        mTextBox->SetEditing(false);
}

void TextInputPopup::StartEdit()
{
    if (mTextBox == nullptr)
        return;
    // The offered name stands selected: what the user types replaces it, an arrow key keeps it.
    mTextBox->SetEditing(true);
    // Selecting is left out when the box cannot be edited or is disabled.
    if (mTextBox->IsEditable() && mTextBox->isEnabled()) {
        mTextBox->GetEditor().selectAll();
        mTextBox->repaint();
    }
}

void TextInputPopup::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    // A click in the text box is no button press and is not passed on.
    if (component != mTextBox)
        OnButtonClicked(component);
}

void TextInputPopup::onSmartComponentReturnKey(DeclarativeUI::SmartComponent* component)
{
    // The null check also rejects a null component, which would equal a missing text box.
    if (component != mTextBox || mTextBox == nullptr)
        return;
    // A callback returning false keeps the popup open, so the user can correct the text.
    if (!mOkCallback || mOkCallback(mTextBox->GetText()))
        Close();
}

bool TextInputPopup::onSmartComponentEscapeKey(DeclarativeUI::SmartComponent*)
{
    Close();
    return true;
}

} // namespace Ondrel::JuceOndrelLib
