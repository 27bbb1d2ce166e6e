#pragma once

#include "dialogs/IMessagePopup.h"
#include "widgets/windows/ATopLevelComponent.h"

#include <functional>
#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

class IStatusBar;

// A popup with a progress bar and a Cancel button; its owner drives the bar
// (its child named after the popup + " ProgressBar"), may install a cancel
// action and reads whether the user cancelled. Message thread only.
class ProgressBarPopup : public ATopLevelComponent, public IMessagePopup {
public:
    static const std::string kTypeName; // "ProgressBarPopup"

    explicit ProgressBarPopup(const std::string& name);
    ~ProgressBarPopup() override;

    // The creator of "progressbar-popup".
    static std::unique_ptr<ProgressBarPopup> Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                    DeclarativeUI::SShared& shared);

    DeclarativeUI::SmartComponent& GetComponent() override { return *this; }
    const DeclarativeUI::SmartComponent& GetComponent() const override { return *this; }
    const std::string& GetPopupTypeName() const override { return kTypeName; }

    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;

    IStatusBar* mProgressBar = nullptr;
    std::function<void()> mCancelCallback;
    // Set when the user pressed Cancel; never cleared by the popup.
    bool mCancelled = false;
};

} // namespace Ondrel::JuceOndrelLib
