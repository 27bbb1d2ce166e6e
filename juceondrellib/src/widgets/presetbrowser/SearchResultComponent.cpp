/*
 * Turns a press on a suggestion pill into a call to the search bar with the pill's index; without
 * a bar, or with a negative index, the press does nothing.
 */
#include "widgets/presetbrowser/SearchResultComponent.h"

#include "widgets/presetbrowser/SmartSearchBarPresetBrowser.h"

#include <utility>

namespace Ondrel::JuceOndrelLib {

SearchResultComponent::SearchResultComponent(const std::string& name, FilterInfo info, int index,
                                             SmartSearchBarPresetBrowser* bar)
    : SmartComponent(name), mInfo(std::move(info)), mIndex(index), mSearchBar(bar)
{
}

void SearchResultComponent::mouseDown(const juce::MouseEvent&)
{
    // The bar may rebuild the pills: nothing of this pill is used afterwards.
    if (mSearchBar != nullptr && mIndex >= 0)
        mSearchBar->ApplySuggestion(static_cast<size_t>(mIndex));
}

std::unique_ptr<juce::AccessibilityHandler> SearchResultComponent::createAccessibilityHandler()
{
    // The handler's constructor sets the button role, so assistive technology announces the pill
    // as a button.
    return std::make_unique<SearchResultComponentAH>(*this);
}

} // namespace Ondrel::JuceOndrelLib
