#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "xml/XmlForward.h"
#include "widgets/status/CircularStatusBar.h"
#include "widgets/status/ProgressBar.h"
#include "widgets/status/StatusBar.h"

#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
class SmartComponent;
} // namespace DeclarativeUI

// A bar (StatusBar, ProgressBar or CircularStatusBar) fed by parameters: a
// float progress parameter and, when exactly two are bound, a data parameter
// carrying a status text. A running task shows its percentage, a status text
// shows the text, and a finished or idle task without text hides itself
// "time-to-hide" ms later. Message thread only.
template <class Bar>
class StatusBarControlled : public Bar, public DeclarativeUI::IViewControlled {
public:
    static constexpr int kDefaultTimeToHideMs = 1000;

    // Throws Ondrel::CException when the progress parameter carries data or
    // a second (status) parameter carries none.
    StatusBarControlled(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                        const std::vector<DeclarativeUI::ParamId>& ids, int timeToHideMs);

    // The creator of the bar's tag: the plain bar without parameters, else the bound one
    // ("time-to-hide", "close-on-hide"), both with the bar's own attributes.
    static std::unique_ptr<DeclarativeUI::SmartComponent> Create(rapidxml::xml_node<char>* node,
                                                                 const std::string& name,
                                                                 DeclarativeUI::SShared& shared);

    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;

    DeclarativeUI::ParamId GetProgressParamId() const { return mProgressParamId; }
    DeclarativeUI::ParamId GetStatusParamId() const { return mStatusParamId; }
    int GetTimeToHide() const { return mTimeToHideMs; }

private:
    void StartHideTimer();

    DeclarativeUI::ParamId mProgressParamId = DeclarativeUI::kNoParamId;
    DeclarativeUI::ParamId mStatusParamId = DeclarativeUI::kNoParamId;
    int mTimeToHideMs;
};

extern template class StatusBarControlled<StatusBar>;
extern template class StatusBarControlled<ProgressBar>;
extern template class StatusBarControlled<CircularStatusBar>;

} // namespace Ondrel::JuceOndrelLib
