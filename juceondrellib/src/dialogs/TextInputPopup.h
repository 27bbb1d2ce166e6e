#pragma once

#include "DeclarativeUI/component/OpeningKeys.h"
#include "dialogs/IMessagePopup.h"
#include "widgets/windows/ATopLevelComponent.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Ondrel::JuceOndrelLib {

class TextBox;

// The shared popup that asks for one line of text (a bank, tag or playlist
// name): a title, a text box ("TextInputPopup Text Entry"), OK and Cancel.
// Owners call Setup, then Open; the box takes the keys as the popup shows, with the
// offered text selected (what is typed replaces it, Return accepts it).
// Message thread only.
class TextInputPopup : public ATopLevelComponent, public IMessagePopup {
public:
    static const std::string kTypeName; // "TextInputPopup"

    explicit TextInputPopup(const std::string& name);
    ~TextInputPopup() override;

    // The creator of "text-input-popup".
    static std::unique_ptr<TextInputPopup> Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                  DeclarativeUI::SShared& shared);

    DeclarativeUI::SmartComponent& GetComponent() override { return *this; }
    const DeclarativeUI::SmartComponent& GetComponent() const override { return *this; }
    const std::string& GetPopupTypeName() const override { return kTypeName; }

    // Title, title glyph and text; the text box then takes at most maxLength
    // file-name characters. okCallback gets the text (true: the popup may
    // close); an earlier cancel callback is dropped.
    void Setup(std::function<bool(const std::string&)> okCallback, std::string_view initialText,
               std::string_view title, std::string_view titleIcon, int maxLength);
    // The Cancel button calls callback (when not empty) before closing.
    void SetCancelCallback(const std::function<void()>& callback);

    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void Open() override;
    void Close() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentReturnKey(DeclarativeUI::SmartComponent* component) override;
    bool onSmartComponentEscapeKey(DeclarativeUI::SmartComponent* component) override;

    TextBox* GetTextBox() const { return mTextBox; }
    // Whether the keys are still followed into the box (their window's focus may come late).
    bool IsFollowingKeys() const { return mOpeningKeys.Watching(); }

private:
    void StartEdit();
    bool OkAction();

    TextBox* mTextBox = nullptr;
    std::function<bool(const std::string&)> mOkCallback;
    std::function<void()> mCancelCallback;
    DeclarativeUI::OpeningKeys mOpeningKeys{*this, [this] { StartEdit(); }};
};

} // namespace Ondrel::JuceOndrelLib
