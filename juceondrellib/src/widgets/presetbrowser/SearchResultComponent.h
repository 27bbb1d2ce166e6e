#pragma once

#include "DeclarativeUI/component/SmartComponent.h"
#include "PresetBrowser/filters/FilterInfo.h"

#include <string>

namespace Ondrel::JuceOndrelLib {

class SmartSearchBarPresetBrowser;

// One filter suggestion of the search result dialog: a pill showing a name of
// a filter category; a click (or Return) applies it through the search bar.
// Owned by the dialog's result container of its category.
class SearchResultComponent : public DeclarativeUI::SmartComponent {
public:
    class SearchResultComponentAH : public SmartComponentAH {
    public:
        explicit SearchResultComponentAH(SmartComponent& c) : SmartComponentAH(c, juce::AccessibilityRole::button) {}
    };

    SearchResultComponent(const std::string& name, FilterInfo info, int index, SmartSearchBarPresetBrowser* bar);

    void mouseDown(const juce::MouseEvent& e) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    const FilterInfo& GetFilterInfo() const { return mInfo; }
    int GetIndex() const { return mIndex; }
    void SetIndex(int index) { mIndex = index; }
    void SetSearchBar(SmartSearchBarPresetBrowser* bar) { mSearchBar = bar; }

private:
    FilterInfo mInfo;
    int mIndex;
    SmartSearchBarPresetBrowser* mSearchBar;
};

} // namespace Ondrel::JuceOndrelLib
