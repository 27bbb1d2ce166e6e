#include "PresetBrowser/SmartFilledController.h"

namespace Ondrel::JuceOndrelLib {

void SmartFilledController::Init(const SmartFilledControllerSettings& settings, PresetBrowserController* owner)
{
    mSettings = settings;
    mOwner = owner;
}

SqlStatement SmartFilledController::FilterCategoryCondition(const std::string& separator, std::string& joins) const
{
    if (mSelected.empty())
        return {};
    if (mSettings.name == "Characteristics") {
        joins += " JOIN Preset_Characteristics pc0 ON pi.key_id = pc0.preset_key JOIN Characteristics c0 ON "
                 "pc0.characteristic_key = c0.key_id JOIN Characteristics_Types ct0 ON c0.type_key = ct0.key_id ";
        SqlStatement condition("c0.name IN ( ");
        condition += JoinPlaceholders(" , ", SqlValues(mSelected.begin(), mSelected.end()));
        condition += " )";
        return condition;
    }
    SqlStatement condition("(");
    for (size_t index = 0; index < mSelected.size(); ++index) {
        if (index > 0)
            condition += separator;
        condition += mSettings.shortName + ".name = ";
        condition.Bind(mSelected[index]);
    }
    condition += ")";
    return condition;
}

void SmartFilledController::SetEnabled(bool enabled)
{
    mEnabled = enabled;
    for (View& view : mViews)
        view.shown = enabled;
}

void SmartFilledController::ForgetViews()
{
    mViews.clear();
    mCurrentView = nullptr;
    mItemsPerView.clear();
}

} // namespace Ondrel::JuceOndrelLib
