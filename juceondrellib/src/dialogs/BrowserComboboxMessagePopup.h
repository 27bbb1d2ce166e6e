#pragma once

#include "DeclarativeUI/component/OpeningKeys.h"
#include "dialogs/IMessagePopup.h"
#include "widgets/windows/ATopLevelComponent.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

class BrowserCombobox;

// A popup that asks for a name through a browser combo box (its child
// "BrowserComboboxMessagePopup Save Pack Selector") with OK and Cancel; the
// owner's OK callback receives the combo box's text, or the default name
// when it is empty. Editing starts as the popup shows. Message thread only.
class BrowserComboboxMessagePopup : public ATopLevelComponent, public IMessagePopup {
public:
    static const std::string kTypeName; // "BrowserComboboxMessagePopup"

    explicit BrowserComboboxMessagePopup(const std::string& name);
    ~BrowserComboboxMessagePopup() override;

    // The creator of "combobox-popup".
    static std::unique_ptr<BrowserComboboxMessagePopup> Create(const rapidxml::xml_node<char>* node,
                                                               const std::string& name, DeclarativeUI::SShared& shared);

    DeclarativeUI::SmartComponent& GetComponent() override { return *this; }
    const DeclarativeUI::SmartComponent& GetComponent() const override { return *this; }
    const std::string& GetPopupTypeName() const override { return kTypeName; }

    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    bool keyPressed(const juce::KeyPress& key) override;
    void Open() override;
    void Close() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentReturnKey(DeclarativeUI::SmartComponent* component) override;

    BrowserCombobox* GetCombobox() const { return mCombobox; }
    // Whether the keys are still followed into the popup (their window's focus may come late).
    bool IsFollowingKeys() const { return mOpeningKeys.Watching(); }

    // Passed on when the combo box's text is empty.
    std::string mDefaultName;
    std::function<void(const std::string&)> mOkCallback;

private:
    void StartEdit();
    // Hands the combo box's text (or the default name) to the OK callback.
    void Accept();

    BrowserCombobox* mCombobox = nullptr;
    DeclarativeUI::OpeningKeys mOpeningKeys{*this, [this] { StartEdit(); }};
};

} // namespace Ondrel::JuceOndrelLib
