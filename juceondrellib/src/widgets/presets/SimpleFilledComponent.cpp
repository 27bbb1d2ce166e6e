/*
 * Builds a column of item buttons from a list of names and passes clicks on to a controller.
 * SetItems replaces the buttons, and the component listens to each of them. The selection is not
 * stored here: a click writes it to the controller, and the name queries read it back from there.
 * Without a controller, clicks do nothing and those queries come back empty or false.
 */
#include "widgets/presets/SimpleFilledComponent.h"

#include "PresetBrowser/SmartFilledController.h"

#include <algorithm>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::SmartComponent;

SimpleFilledComponent::SimpleFilledComponent(const std::string& name) : SmartComponent(name)
{
    ISmartComponentListener::name = name + "_Listener";
}

SimpleFilledComponent::~SimpleFilledComponent() = default;

std::unique_ptr<juce::AccessibilityHandler> SimpleFilledComponent::createAccessibilityHandler()
{
    if (mArrowKeyNavigation)
        return std::make_unique<SimpleFilledComponentDefaultAH>(*this);
    return std::make_unique<SimpleFilledComponentIgnoredAH>(*this);
}

void SimpleFilledComponent::SetItems(const std::vector<std::string>& texts)
{
    // The buttons belong to the component as smart children and the vector holds plain pointers,
    // so they are removed through it before the vector is cleared.
    for (SmartComponent* item : mItemButtons)
        RemoveSmartChild(item);
    mItemButtons.clear();
    const std::string base = getName().toStdString() + "_Item_";
    for (std::size_t i = 0; i < texts.size(); ++i) {
        auto item = std::make_unique<SmartComponent>(base + std::to_string(i + 1));
        item->SetText(texts[i]);
        // Rows are stacked by index: at a height of 24 the third item starts at y = 48.
        item->setBounds(0, static_cast<int>(i) * mItemHeight, getWidth(), mItemHeight);
        item->AddListener(this);
        SmartComponent* added = AddSmartChild(std::move(item));
        addAndMakeVisible(added);
        mItemButtons.push_back(added);
        // Runs once the item is a visible child and in the vector, so an override can already find
        // it through IsItemButton.
        SetupItem(*added, texts[i], static_cast<int>(i));
        added->SetAccessibilityInfo(texts[i], texts[i] + mItemHelpSuffix, {}, false);
    }
}

bool SimpleFilledComponent::IsItemButton(const SmartComponent* component) const
{
    return std::find(mItemButtons.begin(), mItemButtons.end(), component) != mItemButtons.end();
}

void SimpleFilledComponent::onSmartComponentClicked(SmartComponent* clicked, const juce::MouseEvent&)
{
    if (mController != nullptr && IsItemButton(clicked))
        mController->SetSelectedNames({clicked->GetText()}, false);
}

std::vector<std::string> SimpleFilledComponent::GetSelectedNames() const
{
    return mController != nullptr ? mController->GetSelectedNames() : std::vector<std::string>();
}

std::vector<std::string> SimpleFilledComponent::GetAllNames() const
{
    return mController != nullptr ? mController->GetItems() : std::vector<std::string>();
}

bool SimpleFilledComponent::IsNameSelected(const std::string& name) const
{
    return mController != nullptr && mController->IsSelected(name);
}

bool SimpleFilledComponent::IsNameDisabled(const std::string& name) const
{
    for (const SmartComponent* item : mItemButtons)
        if (item->GetText() == name)
            return !item->isEnabled();
    // A name that no button shows counts as enabled.
    return false;
}

void SimpleFilledComponent::SetItemHelpSuffix(const std::string& suffix)
{
    mItemHelpSuffix = suffix;
    for (SmartComponent* item : mItemButtons)
        item->SetAccessibilityInfo(item->GetText(), item->GetText() + suffix, {}, false);
}

} // namespace Ondrel::JuceOndrelLib
