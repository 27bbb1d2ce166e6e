/*
 * Binds a popup's named children, sets up its look and carries out its button clicks.
 * BuildFromChildren comes first and leaves an empty Info popup. SetPopupType clears the message,
 * buttons and check box, so SetMessage and SetButton must follow it. SetMessage ends in
 * AutoResizeToMessage, which, while mAutoResize is set, makes the popup as high as the message
 * plus mFixedHeight. OnButtonClicked runs the slot's callback, then the check box's, and closes
 * last.
 */
#include "dialogs/IMessagePopup.h"

#include "log/CException.h"
#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "widgets/buttons/ButtonBase.h"
#include "text/StringUtils.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::SmartComponent;

namespace {

const std::string kInfoGlyph = "\xEE\xA4\x8E";   // U+E90E
const std::string kSaveGlyph = "\xEE\xA8\x9C";   // U+EA1C
const std::string kDeleteGlyph = "\xEE\xA8\x8A"; // U+EA0A

// The child of that name anywhere below the popup; null when none (logged by FindChild).
SmartComponent* Find(const SmartComponent& popup, const std::string& name)
{
    return popup.FindChild(name, true);
}

} // namespace

// Clears the state but keeps the child pointers bound by BuildFromChildren, so the check box can
// be set up again.
void IMessagePopup::Checkbox::Reset()
{
    enabled = false;
    if (container != nullptr)
        container->setVisible(false);
    if (text != nullptr)
        text->SetText("");
    callback = [] { return true; };
    buttonIndexes.clear();
}

IMessagePopup::~IMessagePopup() = default;

std::pair<std::string, std::string> IMessagePopup::TitleAndGlyph(int type)
{
    switch (type) {
    case Save: return {"Save", kSaveGlyph};
    case Delete: return {"Delete", kDeleteGlyph};
    case Error: return {"Error", kInfoGlyph};
    case Warning: return {"Warning", kInfoGlyph};
    default: return {"Info", kInfoGlyph};
    }
}

void IMessagePopup::BuildFromChildren()
{
    const SmartComponent& popup = GetComponent();
    const std::string name = popup.getName().toStdString();
    const std::string& typeName = GetPopupTypeName();
    // The popup's full name is the prefix of its children's names: "Save MessagePopup" looks for
    // "Save MessagePopup Title" and, for slot 0, "Save MessagePopup Buttons 1".
    if (name.find(typeName) == std::string::npos)
        throw CException("Popup title must have the format \"<some optional string> " + typeName + "\"", __FILE__,
                         __LINE__);
    mTitle = Find(popup, name + " Title");
    mTitleIcon = Find(popup, name + " Title Icon");
    mMessage = Find(popup, name + " Message");
    if (mTitle == nullptr || mMessage == nullptr)
        throw CException("Missing mandatory component in IMessagePopup", __FILE__, __LINE__);
    mSeparator = Find(popup, name + " Separator");
    // Needs mMessage bound, and must run before the SetPopupType below, whose resize adds this
    // height.
    MeasureFixedHeight();
    mCheckbox.container = Find(popup, name + " Checkbox Container");
    if (mCheckbox.container != nullptr) {
        mCheckbox.box = dynamic_cast<ButtonBase*>(Find(popup, name + " Checkbox"));
        mCheckbox.text = Find(popup, name + " Checkbox Text");
    }
    auto* listener = dynamic_cast<DeclarativeUI::ISmartComponentListener*>(&GetComponent());
    for (std::size_t i = 0; i < mButtons.size(); ++i) {
        mButtons[i].button = dynamic_cast<ButtonBase*>(Find(popup, name + " Buttons " + std::to_string(i + 1)));
        if (mButtons[i].button != nullptr && listener != nullptr)
            mButtons[i].button->AddListener(listener);
    }
    SetPopupType(Info);
}

void IMessagePopup::MeasureFixedHeight()
{
    // A popup 200 high with a message of 50 gives 150 for everything else.
    mFixedHeight = GetComponent().getHeight() - (mMessage != nullptr ? mMessage->getHeight() : 0);
}

void IMessagePopup::SetPopupType(int type)
{
    const auto [title, glyph] = TitleAndGlyph(type);
    if (mTitle != nullptr) {
        mTitle->SetText(title);
        if (mTitleIcon != nullptr)
            mTitleIcon->SetText(glyph);
    }
    if (mMessage != nullptr) {
        mMessage->setVisible(false);
        mMessage->SetText("");
        AutoResizeToMessage("");
    }
    for (unsigned i = 0; i < 3; ++i)
        SetButton(i, i == 0 ? "Ok" : "", [] { return true; }, true, true);
    mCheckbox.Reset();
    mWaiting = false;
    // SetButton has just opened the existing buttons. Where slot 0 has one, it alone stays open;
    // without it, slot 2 closes if slot 1 is there to stay. A later SetButton opens a closed one
    // again.
    if (mButtons[0].button != nullptr) {
        for (std::size_t i : {1u, 2u})
            if (mButtons[i].button != nullptr)
                mButtons[i].button->Close();
    } else if (mButtons[1].button != nullptr && mButtons[2].button != nullptr) {
        mButtons[2].button->Close();
    }
}

void IMessagePopup::SetMessage(std::string_view text)
{
    if (mMessage == nullptr)
        return;
    mMessage->setVisible(!text.empty());
    mMessage->SetText(text);
    AutoResizeToMessage(text);
}

void IMessagePopup::SetButton(unsigned index, const std::string& text, std::function<bool()> onClick, bool visible,
                              bool closeOnClick)
{
    if (index >= mButtons.size() || mButtons[index].button == nullptr)
        return;
    PopupButton& slot = mButtons[index];
    slot.button->SetText(text);
    // Undoes the Close made by SetPopupType; setVisible comes after it, so that a slot asked to be
    // hidden ends up hidden.
    slot.button->Open();
    slot.button->setVisible(visible);
    slot.onClick = std::move(onClick);
    slot.closeOnClick = closeOnClick;
}

void IMessagePopup::OnButtonClicked(SmartComponent* clicked)
{
    int index = 3;
    for (std::size_t i = 0; i < mButtons.size(); ++i)
        if (clicked != nullptr && mButtons[i].button == clicked)
            index = static_cast<int>(i);
    bool close = false;
    if (index < 3) {
        const PopupButton& slot = mButtons[static_cast<std::size_t>(index)];
        // A copy runs: the click may set the popup up anew (its buttons' callbacks with it).
        const std::function<bool()> onClick = slot.onClick;
        // An empty callback counts as true. closeOnClick is read after the callback, so a
        // SetButton made inside it decides: after TellError the value is true, and only a false
        // answer keeps the popup open.
        close = (onClick ? onClick() : true) && slot.closeOnClick;
    }
    const Checkbox& box = mCheckbox;
    // Tested after the button's callback: if that called SetPopupType, the check box has been
    // reset and its old callback no longer runs. What the check box callback returns is not used.
    if (box.enabled && box.box != nullptr && box.box->GetToggleState() &&
        std::find(box.buttonIndexes.begin(), box.buttonIndexes.end(), index) != box.buttonIndexes.end() && box.callback)
        box.callback();
    if (index < 3 && close)
        GetComponent().Close();
}

void IMessagePopup::TellError(const std::string& message)
{
    SetPopupType(Error);
    SetMessage(StringUtils::AsSentence(message));
    SetButton(0, "Ok", [] { return true; }, true, true);
}

void IMessagePopup::TellInfo(const std::string& message)
{
    SetPopupType(Info);
    SetMessage(StringUtils::AsSentence(message));
    SetButton(0, "Ok", [] { return true; }, true, true);
}

void IMessagePopup::RefitToMessage()
{
    // Skips a hidden message, so a popup without one keeps its present height.
    if (mMessage != nullptr && mMessage->isVisible())
        AutoResizeToMessage(mMessage->GetText());
}

void IMessagePopup::AutoResizeToMessage(std::string_view text)
{
    if (!mAutoResize || mMessage == nullptr)
        return;
    SmartComponent& popup = GetComponent();
    // Lets layout overrides leave the fixed height alone while the message and popup heights
    // disagree.
    mResizing = true;
    const juce::Font font = mMessage->Text().GetFont();
    juce::GlyphArrangement glyphs;
    glyphs.addJustifiedText(font, juce::String::fromUTF8(text.data(), static_cast<int>(text.size())), 0.0f, 0.0f,
                            static_cast<float>(mMessage->getWidth()), juce::Justification(mMessage->Text().GetJustification()),
                            0.0f);
    // Lines wrap at the message's width, and the box spans them from first to last; empty text
    // gives 0.
    const float laidOut = glyphs.getBoundingBox(0, -1, true).getHeight();
    // Adds 15 percent of the fixed height and cuts to whole pixels: text 40 high with a fixed
    // height of 150 gives 40 + 22.5, so 62, and the popup becomes 212.
    const int messageHeight = static_cast<int>(laidOut + 0.15f * static_cast<float>(mFixedHeight));
    // The message keeps its font: setting the same font again with its size would
    // shrink it by the typeface's height-to-points factor at every resize.
    mMessage->SetHeight(messageHeight);

    const int oldHeight = popup.getHeight();
    // Taken before the popup changes height: at 200, a button at y 160 is 40 from the bottom, so
    // at 212 it moves to 172.
    std::array<int, 3> distances{};
    for (std::size_t i = 0; i < mButtons.size(); ++i)
        if (mButtons[i].button != nullptr)
            distances[i] = oldHeight - mButtons[i].button->getY();
    popup.SetHeight(messageHeight + mFixedHeight);
    if (popup.GetSmartParent() != nullptr)
        popup.StoreRelativeBoundsInParent();
    popup.UpdateDrawableBounds();
    // Stored only now because the popup's height, which they relate to, has just changed; the
    // buttons follow once they are moved.
    for (SmartComponent* child : {mTitle, mSeparator, mMessage})
        if (child != nullptr)
            child->StoreRelativeBoundsInParent();
    const int newHeight = popup.getHeight();
    for (std::size_t i = 0; i < mButtons.size(); ++i) {
        ButtonBase* button = mButtons[i].button;
        if (button == nullptr)
            continue;
        button->setTopLeftPosition(button->getX(), newHeight - distances[i]);
        button->StoreRelativeBoundsInParent();
    }
    mResizing = false;
    popup.repaint();
}

} // namespace Ondrel::JuceOndrelLib
