#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/component/MouseEnterGroup.h"
#include "DeclarativeUI/component/SmartComponent.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

class Button;
struct SampleItemStyle;

// One row of a first-generation sample browser list: a bank or a sample file
// named by its component name (a bank name or a full path), showing the file
// name (or its stem), a remove button that shows while the mouse is over the
// row and, for protected factory banks, a logo. Message thread only.
class SampleBrowserItem : public DeclarativeUI::SmartComponent,
                          public DeclarativeUI::ISmartComponentListener,
                          public MouseEnterGroup {
public:
    // Asked by a row whose remove button was clicked.
    class Container {
    public:
        virtual void onItemRemoved(SampleBrowserItem* item) = 0;

    protected:
        ~Container() = default;
    };

    // soundDesignMode gives protected rows a remove button too (read once
    // per filling by the list rather than once per row).
    SampleBrowserItem(const std::string& name, bool isProtected, bool factory, const SampleItemStyle* style,
                      bool clearFlag, bool soundDesignMode = false);
    ~SampleBrowserItem() override;

    // Text and logo in textColour, the remove button in it too (its normal
    // state at alpha 0xB2), the border in borderColour.
    void SetColours(juce::Colour textColour, juce::Colour borderColour);
    // Only rows that may be removed get one.
    void SetContainer(Container* container) { mContainer = container; }

    bool IsProtected() const { return mProtected; }
    bool IsClearItem() const { return mClearFlag; }
    Button* GetRemoveButton() const { return mRemoveButton.get(); }
    DeclarativeUI::SmartComponent* GetLogo() const { return mLogo.get(); }

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;
    void OnGroupEnter(const juce::MouseEvent& e) override;
    void OnGroupExit(const juce::MouseEvent& e) override;
    void LayoutChildren() override;
    void focusLost(FocusChangeType cause) override;

private:
    bool mWantedFocus = false;
    bool mProtected;
    bool mClearFlag;
    std::unique_ptr<Button> mRemoveButton;
    std::unique_ptr<DeclarativeUI::SmartComponent> mLogo;
    Container* mContainer = nullptr;
};

} // namespace Ondrel::JuceOndrelLib
