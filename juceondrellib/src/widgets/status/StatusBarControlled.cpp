/*
 * Connects a status bar to a progress parameter and an optional status parameter. Create chooses
 * between the plain bar and the bound one, and the constructor checks the kinds of the bound
 * parameters. After that, UpdateViewFromModel copies each change into mProgress or mStatus and
 * decides from the two together whether to show a percentage, show the text or start the hide
 * timer.
 */
#include "widgets/status/StatusBarControlled.h"

#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "widgets/status/CircularStatusBar.h"
#include "widgets/status/ProgressBar.h"
#include "widgets/status/StatusBar.h"

#include <rapidxml/rapidxml.hpp>

#include <climits>

namespace Ondrel::JuceOndrelLib {

namespace {

bool InsideUnit(double x)
{
    // Both ends are left out, unlike in the bars' own InRange: 0 and 1 count as not running.
    return x > 0.0 && x < 1.0;
}

// The bound ids: the listed ones, else the single "param".
std::vector<DeclarativeUI::ParamId> BoundIds(const DeclarativeUI::ParametersAttributes::SParameterAttribute& attribute,
                                             const rapidxml::xml_node<char>* node)
{
    if (!attribute.paramIds.empty())
        return attribute.paramIds;
    if (node->first_attribute("param") != nullptr)
        return {attribute.paramId};
    return {};
}

} // namespace

template <class Bar>
StatusBarControlled<Bar>::StatusBarControlled(const std::string& name,
                                              DeclarativeUI::IParameterControllerGenerator* generator,
                                              const std::vector<DeclarativeUI::ParamId>& ids, int timeToHideMs)
    : Bar(name), IViewControlled(generator, ids, this), mTimeToHideMs(timeToHideMs)
{
    // A wrong kind is a build error like any other (never a bare C string nothing catches).
    if (ids.empty())
        return;
    mProgressParamId = ids[0];
    if (HasController() && GetParameterController(mProgressParamId).IsDataParam())
        throw Ondrel::CException("StatusBar first param should be a float (Progress)", __FILE__, __LINE__);
    // With three or more ids only the first is used, and the status id stays kNoParamId.
    if (ids.size() != 2)
        return;
    mStatusParamId = ids[1];
    if (HasController() && !GetParameterController(mStatusParamId).IsDataParam())
        throw Ondrel::CException("StatusBar second param should be a data (Status)", __FILE__, __LINE__);
}

template <class Bar>
std::unique_ptr<DeclarativeUI::SmartComponent> StatusBarControlled<Bar>::Create(rapidxml::xml_node<char>* node,
                                                                              const std::string& name,
                                                                              DeclarativeUI::SShared& shared)
{
    const auto attribute = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    const std::vector<DeclarativeUI::ParamId> ids = BoundIds(attribute, node);
    // An unbound bar returns here, so "time-to-hide" and "close-on-hide" are not read for it.
    if (ids.empty())
        return Bar::Create(node, name, shared);
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const int timeToHide =
        XMLUtils::GetAttribute<int>("time-to-hide", node, style, shared.mNumericConstants, kDefaultTimeToHideMs, INT_MAX);
    const bool closeOnHide = XMLUtils::GetBoolAttribute("close-on-hide", node, style, false, shared.mNumericConstants);
    auto bar = std::make_unique<StatusBarControlled<Bar>>(name, shared.mGenerator, ids, timeToHide);
    bar->mCloseOnHide = closeOnHide;
    bar->ReadBarAttributes(node, shared);
    return bar;
}

template <class Bar>
void StatusBarControlled<Bar>::StartHideTimer()
{
    // A running countdown is left alone, so repeated updates without text do not postpone the
    // hiding. The members of Bar need this-> because the base depends on the template parameter.
    if (this->isTimerRunning(IStatusBar::kHideTimer))
        return;
    this->repaint();
    this->startTimer(IStatusBar::kHideTimer, mTimeToHideMs);
}

template <class Bar>
void StatusBarControlled<Bar>::UpdateViewFromModel(DeclarativeUI::ParamId id)
{
    if (id == mProgressParamId)
        this->mProgress = GetParameterController(id).GetValue();
    else if (id == mStatusParamId)
        this->mStatus = GetParameterController(id).GetValueAsString();
    // The new value is already stored at this point, but an invisible bar is neither shown nor
    // given a hide timer.
    if (!this->isVisible())
        return;
    const double x = this->mProgress;
    // A value of 0.4 shows 40 %; 0 or 1 without text only starts the countdown.
    if (InsideUnit(x)) {
        this->Show(&this->mProgress, true, this->mStatus);
    } else if (this->mStatus.empty()) {
        StartHideTimer();
    } else {
        // With a text, a value of 0 keeps it up with no countdown, while 1 shows it and then
        // starts one. The timer must come after Show, which can stop a running hide timer and
        // would cancel the new countdown.
        this->Show(&this->mProgress, false, this->mStatus);
        if (x >= 1.0)
            StartHideTimer();
    }
    this->repaint();
}

// The header declares these three instantiations extern, and the template bodies exist only here,
// so a further bar type needs a line in both places.
template class StatusBarControlled<StatusBar>;
template class StatusBarControlled<ProgressBar>;
template class StatusBarControlled<CircularStatusBar>;

} // namespace Ondrel::JuceOndrelLib
