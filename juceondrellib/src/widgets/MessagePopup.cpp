#include "widgets/MessagePopup.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

namespace {
constexpr int kTitleHeight = 28;
constexpr int kButtonHeight = 26;
constexpr int kMargin = 10;

const char* TitleOf(int type)
{
    switch (type) {
    case IMessagePopup::Save: return "Save";
    case IMessagePopup::Delete: return "Delete";
    case IMessagePopup::Error: return "Error";
    case IMessagePopup::Warning: return "Warning";
    default: return "Info";
    }
}
} // namespace

MessagePopup::MessagePopup(const std::string& name) : SmartComponent(name)
{
    mTitle.setJustificationType(juce::Justification::centred);
    mMessage.setJustificationType(juce::Justification::topLeft);
    addAndMakeVisible(mTitle);
    addChildComponent(mMessage);
    for (std::size_t i = 0; i < mButtons.size(); ++i) {
        mButtons[i].button = std::make_unique<juce::TextButton>();
        mButtons[i].button->onClick = [this, i] { ClickButton(static_cast<int>(i)); };
        addChildComponent(*mButtons[i].button);
    }
    SetBackgroundColour(juce::Colour(0xf0202020));
    setVisible(false);
    SetPopupType(Info);
}

MessagePopup::~MessagePopup() = default;

std::unique_ptr<MessagePopup> MessagePopup::Create(const rapidxml::xml_node<char>* /*node*/, const std::string& name,
                                                   SShared& /*shared*/)
{
    return std::make_unique<MessagePopup>(name);
}

void MessagePopup::SetPopupType(int type)
{
    mType = type;
    mTitle.setText(TitleOf(type), juce::dontSendNotification);
    SetMessageText({});
}

void MessagePopup::SetMessageText(const std::string& text)
{
    mMessage.setText(text, juce::dontSendNotification);
    mMessage.setVisible(!text.empty());
}

void MessagePopup::SetButton(int index, const std::string& text, ButtonCallback onClick, bool visible, bool closes)
{
    if (index < 0 || index >= static_cast<int>(mButtons.size()))
        return;
    ButtonEntry& entry = mButtons[static_cast<std::size_t>(index)];
    entry.button->setButtonText(text);
    entry.button->setVisible(visible);
    entry.onClick = std::move(onClick);
    entry.closes = closes;
}

void MessagePopup::AutoResizeToMessage(const std::string& text)
{
    if (!mAutoResize)
        return;
    const juce::Font font = mMessage.getFont();
    const int width = std::max(1, getWidth() - 2 * kMargin);
    juce::AttributedString attributed(text);
    attributed.setFont(font);
    juce::TextLayout layout;
    layout.createLayout(attributed, static_cast<float>(width));
    const int messageHeight = static_cast<int>(std::ceil(layout.getHeight())) + kMargin;
    setSize(getWidth(), kTitleHeight + messageHeight + kButtonHeight + 3 * kMargin);
}

std::string MessagePopup::GetTitleText() const
{
    return mTitle.getText().toStdString();
}

std::string MessagePopup::GetMessageText() const
{
    return mMessage.getText().toStdString();
}

std::string MessagePopup::GetButtonText(int index) const
{
    if (index < 0 || index >= static_cast<int>(mButtons.size()))
        return {};
    return mButtons[static_cast<std::size_t>(index)].button->getButtonText().toStdString();
}

bool MessagePopup::IsButtonVisible(int index) const
{
    return index >= 0 && index < static_cast<int>(mButtons.size()) &&
           mButtons[static_cast<std::size_t>(index)].button->isVisible();
}

void MessagePopup::ClickButton(int index)
{
    if (index < 0 || index >= static_cast<int>(mButtons.size()))
        return;
    ButtonEntry& entry = mButtons[static_cast<std::size_t>(index)];
    const bool close = entry.onClick ? entry.onClick() : true;
    if (close && entry.closes)
        Close();
}

void MessagePopup::resized()
{
    SmartComponent::resized();
    auto area = getLocalBounds().reduced(kMargin);
    mTitle.setBounds(area.removeFromTop(kTitleHeight));
    auto buttons = area.removeFromBottom(kButtonHeight);
    mMessage.setBounds(area);
    const int half = buttons.getWidth() / 2;
    mButtons[0].button->setBounds(buttons.removeFromLeft(half).reduced(kMargin / 2, 0));
    mButtons[1].button->setBounds(buttons.reduced(kMargin / 2, 0));
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
