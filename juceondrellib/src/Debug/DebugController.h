#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"

namespace Ondrel::JuceOndrelLib {
namespace DeclarativeUI {
class BaseView;
}

namespace Debug {

// The debug window's listener on every built component.
// TEMPORARY: it only keeps the view and the last component clicked or
// hovered, until the developer tools show the component's details.
class DebugController : public DeclarativeUI::ISmartComponentListener {
public:
    explicit DebugController(bool flag);

    void SetView(DeclarativeUI::BaseView* view) { mView = view; }
    DeclarativeUI::BaseView* GetView() const { return mView; }
    DeclarativeUI::SmartComponent* GetLastComponent() const { return mLastComponent; }
    bool GetFlag() const { return mFlag; }
    // Opens the widget editor window unless it is open already.
    void OpenWidgetEditor();

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&) override;
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

private:
    bool mFlag;
    DeclarativeUI::BaseView* mView = nullptr;
    DeclarativeUI::SmartComponent* mLastComponent = nullptr;
};

} // namespace Debug
} // namespace Ondrel::JuceOndrelLib
