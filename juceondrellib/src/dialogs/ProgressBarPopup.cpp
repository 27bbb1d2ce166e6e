/*
 * Sets the progress popup up in two stages: Create picks the scaling layout and reads the node's
 * attributes, then UpdateAfterChildrenLoading finds the bar among the loaded children and wires
 * Cancel.
 */
#include "dialogs/ProgressBarPopup.h"

#include "log/CException.h"
#include "widgets/status/IStatusBar.h"

namespace Ondrel::JuceOndrelLib {

const std::string ProgressBarPopup::kTypeName = "ProgressBarPopup";

ProgressBarPopup::ProgressBarPopup(const std::string& name) : ATopLevelComponent(name, kDarkeningParent) {}

ProgressBarPopup::~ProgressBarPopup() = default;

std::unique_ptr<ProgressBarPopup> ProgressBarPopup::Create(const rapidxml::xml_node<char>* node,
                                                           const std::string& name, DeclarativeUI::SShared& shared)
{
    auto popup = std::make_unique<ProgressBarPopup>(name);
    popup->mLayoutMode = ByScale;
    popup->SetTopLevelAttributes(node, name, shared);
    return popup;
}

void ProgressBarPopup::UpdateAfterChildrenLoading()
{
    ATopLevelComponent::UpdateAfterChildrenLoading();
    BuildFromChildren();
    // A popup named "Export" needs a child named "Export ProgressBar"; a child of another class
    // counts as missing and throws.
    mProgressBar = dynamic_cast<IStatusBar*>(FindChild(getName().toStdString() + " ProgressBar", true));
    if (mProgressBar == nullptr)
        throw CException("Missing mandatory ProgressBar in ProgressBarPopup", __FILE__, __LINE__);
    // Not closed by the button itself: the action closes the popup, exactly once.
    SetButton(
        0, "Cancel",
        [this] {
            // Set before the callback and Close, so code run by either already sees the
            // cancellation.
            mCancelled = true;
            if (mCancelCallback)
                mCancelCallback();
            Close();
            return true;
        },
        true, false);
}

void ProgressBarPopup::LayoutChildren()
{
    // While mResizing is set, neither the base layout nor the height measurement runs.
    if (mResizing)
        return;
    ATopLevelComponent::LayoutChildren();
    MeasureFixedHeight();
}

void ProgressBarPopup::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    OnButtonClicked(component);
}

} // namespace Ondrel::JuceOndrelLib
