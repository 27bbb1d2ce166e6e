/*
 * Fills the about box's labels once its children exist and closes it on a click.
 * UpdateAfterChildrenLoading passes each text to FillLabel, then registers the panel as listener
 * on the two content components, so their clicks reach the same handler. Either content component
 * may be absent.
 */
#include "widgets/panel/AboutPanel.h"

#include "buildinfo/BuildInfo.h"

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::SmartComponent;

AboutPanel::AboutPanel(const std::string& name) : ATopLevelComponent(name, kAboutOptions) {}

std::string AboutPanel::ArchitectureName(Translation translation)
{
    // A failed query counts as translated; only a missing entry or a native answer falls through
    // to "x64". Here QueryTranslation reports no entry, so the label reads "(x64)".
    switch (translation) {
    case Translation::kTranslated:
    case Translation::kQueryFailed:
        return "Rosetta2";
    case Translation::kNoSuchEntry:
    case Translation::kNative:
        break;
    }
    return "x64";
}

AboutPanel::Translation AboutPanel::QueryTranslation()
{
    // Only one operating system keeps a "sysctl.proc_translated" entry; here there is none.
    return Translation::kNoSuchEntry;
}

std::string AboutPanel::BuildTimeText()
{
    return std::string(BuildInfo::Date()) + "-" + BuildInfo::Time() + "_" + BuildInfo::BuildNumber();
}

void AboutPanel::FillLabel(const std::string& suffix, const std::string& text)
{
    // The panel's own name is the prefix: a panel named "about" looks for "about_Version".
    SmartComponent* label = FindChild(getName().toStdString() + suffix, true);
    if (label != nullptr && label->GetText().empty())
        label->SetText(text);
}

void AboutPanel::UpdateAfterChildrenLoading()
{
    // The base class finishes its own setup before the labels are looked up.
    ATopLevelComponent::UpdateAfterChildrenLoading();
    FillLabel("_Version", BuildInfo::Version());
    FillLabel("_Name", kProductName);
    FillLabel("_BuildArch", "(" + ArchitectureName(QueryTranslation()) + ")");
    FillLabel("_BuildTime", BuildTimeText());
    mContent = FindChild("AboutPanel_Content", false);
    if (mContent != nullptr)
        mContent->AddListener(this);
    mScrollableContent = FindChild("AboutPanel_ScrollableContent", true);
    if (mScrollableContent != nullptr)
        mScrollableContent->AddListener(this);
}

void AboutPanel::onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&)
{
    // The background overlay and both content components: whatever was clicked closes.
    Close();
}

} // namespace Ondrel::JuceOndrelLib
