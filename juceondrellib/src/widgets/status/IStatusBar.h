#pragma once

#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"

#include <string>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
}

// The base of the bars that show a long task's progress: fed through the
// "SetProgress" slot or by code that hands Show a value to follow; hides
// itself on its hide timer and may then close its component. Message thread.
class IStatusBar : public DeclarativeUI::SmartComponent, public juce::MultiTimer {
public:
    enum TimerId : int { kHideTimer = 0, kPollTimer = 1 };

    explicit IStatusBar(const std::string& name);
    ~IStatusBar() override;

    virtual void Hide();
    virtual bool IsShowing() const = 0;
    void timerCallback(int timerId) override;
    // value must stay valid until the bar is hidden.
    virtual void Show(const double* value, bool showPercentage, const std::string& status) = 0;

    void UpdateAfterChildrenLoading() override {}
    // The attributes of the bar's own kind (the plain and the bound variant read the same).
    virtual void ReadBarAttributes(const rapidxml::xml_node<char>* /*node*/, DeclarativeUI::SShared& /*shared*/) {}
    // The "bg-" fill over the content bounds.
    void PaintContent(juce::Graphics& g) override;

    double mProgress = 0.0;
    std::string mStatus;
    bool mCloseOnHide = false;
};

} // namespace Ondrel::JuceOndrelLib
