#pragma once

#include "DeclarativeUI/component/SmartComponent.h"
#include "widgets/displays/OpenGLRenderedSmartComponent.h"
#include "PresetBrowser/database/connection/SqlStatement.h"
#include "Utils/GlobalMouseWatch.h"
#include "Utils/MouseListener.h"
#include "xml/XmlForward.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Ondrel {
class IPresetManager;
} // namespace Ondrel

namespace Ondrel::JuceOndrelLib {

class PresetBrowserController;
class SearchResultComponent;
class SmartSearchBarPresetBrowser;
class SoundStoreController;

// The suggestion panel of the preset search bar ("search-result-dialog"): for
// a typed text it looks the text up among the names of the searched filter
// categories (types, subtypes, styles, banks) and shows each hit as a pill in
// the row ("zone") of its category; a pill applied toggles that name in its
// category's filter. Arrow keys move between pills and zones; a press anywhere
// beside the dialog and its bar hides it (the press goes on to what it hit).
// It owns none of its containers, zones, bar or controllers; the pills belong
// to their containers. While OpenGL draws the view it is drawn through a texture
// of its own in its place among the view's children: over the pages drawn so
// (the preset browser's), which would cover it in the view's own painting.
// Message thread only.
class SearchResultDialog : public OpenGLRenderedSmartComponent {
public:
    static constexpr size_t kZoneCount = 8;
    // GetSelectedZone's answer when no pill is selected.
    static constexpr size_t kNoZone = 8;

    // One filter category as the search sees it.
    struct Category {
        int64_t category;
        const char* displayName;
        const char* table;
        const char* column;
        size_t zone;
        int limit;
    };
    static const std::array<Category, 9>& Categories();
    // The zone names: the result containers are "<name> Filter Result", the zones "<name> Filter Zone".
    static const std::array<const char*, kZoneCount>& ZoneNames();

    // The statement of a category's matches for the typed text; none for a category it cannot search.
    using QueryBuilder =
        std::function<std::optional<SqlStatement>(const Category&, const std::string& typed, PresetBrowserController*)>;

    SearchResultDialog(const std::string& name, PresetBrowserController* controller, SoundStoreController* store);
    ~SearchResultDialog() override;

    // The creator of "search-result-dialog"; throws std::runtime_error without the browser controller.
    static std::unique_ptr<SearchResultDialog> Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                      DeclarativeUI::SShared& shared, IPresetManager* presetManager);

    bool keyPressed(const juce::KeyPress& key) override;
    void focusGained(FocusChangeType cause) override;
    void focusLost(FocusChangeType cause) override;
    // Finds the containers and zones; throws std::runtime_error when one is missing.
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SShared&) override {}
    void LayoutChildren() override;
    void Close() override;
    // While it is visible it watches every press of the desktop, to hide on one beside it.
    void visibilityChanged() override;
    // That watch's listener (tests hand it presses).
    juce::MouseListener& GetPressWatch() { return mPressesBeside; }

    // Looks the text up and shows the pills under the bar at (x, y), width wide.
    void UpdateResults(const std::string& text, int x, int y, int width);
    void HideResults();
    void SelectNextZone();
    size_t GetSelectedZone() const;
    void RefreshItemColours();
    // Appends a pill per match of the category to pills.
    void AddCategoryResults(const Category& category, const std::string& typed,
                            std::vector<std::unique_ptr<SearchResultComponent>>& pills, const QueryBuilder& builder);

    void SetSearchBar(SmartSearchBarPresetBrowser* bar) { mSearchBar = bar; }
    SmartSearchBarPresetBrowser* GetSearchBar() const { return mSearchBar; }
    bool IsShown() const { return mShown; }
    bool HasSelection() const { return mHasSelection; }
    size_t GetSelectedIndex() const { return mSelectedIndex; }
    // The selection flag with that index (an index outside the pills highlights none).
    void SetSelection(bool on, size_t index)
    {
        mHasSelection = on;
        mSelectedIndex = index;
    }
    const std::vector<SearchResultComponent*>& GetResults() const { return mResults; }
    int GetVisibleZoneCount() const { return mVisibleZoneCount; }
    DeclarativeUI::SmartComponent* GetResultContainer(size_t zone) const { return mContainers.at(zone); }
    DeclarativeUI::SmartComponent* GetZone(size_t zone) const { return mZones.at(zone); }
    // Tests and tools replace the default query (BuildNameSuggestionQuery); empty restores it.
    void SetQueryBuilder(QueryBuilder builder);
    static int PillWidth(const std::string& text) { return static_cast<int>(text.size()) * kPillCharWidth + kPillBaseWidth; }

    juce::Colour mItemBgColour{0x00000000u};
    juce::Colour mItemTextColour{0x00000000u};
    juce::Colour mItemTextColourActive{0x00000000u};
    // "search-result-width"; 0: the bar's width.
    int mResultWidth = 0;
    size_t mUsedZones = kZoneCount;

private:
    static constexpr int kPillMarginRight = 10;
    static constexpr int kPillBaseWidth = 30;
    static constexpr int kPillCharWidth = 16;
    static constexpr int kPillCornerRadius = 10;
    static constexpr int kPillHeight = 45;
    static constexpr float kPillFontHeight = 28.0f;

    // The zone of pill index in results order; kNoZone outside.
    size_t ZoneOfIndex(size_t index) const;
    size_t PillCount(size_t zone) const;
    void FocusPill(size_t index);
    void FocusBar();
    void ClearSelectionAndFocusBar();
    void RestoreSelectedTextColour();
    void StepSideways(bool forwards);
    bool PillBeyondWidth(size_t index) const;
    bool IsActiveFilter(const SearchResultComponent& pill) const;
    // Accepts the pill into its container when it fits; false leaves it to be destroyed.
    bool PlacePill(std::unique_ptr<SearchResultComponent>& pill);
    // Whether a press on that component is one on the dialog or its bar (else it is beside them).
    bool IsOwnOrBarComponent(const juce::Component* component) const;

    bool mShown = false;
    PresetBrowserController* mController;
    SoundStoreController* mStoreController;
    SmartSearchBarPresetBrowser* mSearchBar = nullptr;
    std::array<DeclarativeUI::SmartComponent*, kZoneCount> mContainers{};
    std::array<DeclarativeUI::SmartComponent*, kZoneCount> mZones{};
    std::vector<SearchResultComponent*> mResults;
    size_t mSelectedIndex = 0;
    bool mHasSelection = false;
    int mVisibleZoneCount = 0;
    int mZoneHeight = 0;
    QueryBuilder mQueryBuilder;
    JuceOndrelLib::MouseListener mPressesBeside; // not the base class's juce::MouseListener
    GlobalMouseWatch mPressWatch{mPressesBeside};
};

} // namespace Ondrel::JuceOndrelLib
