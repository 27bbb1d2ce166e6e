#pragma once

#include "widgets/filters/SimpleFilledComponent.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

class ActiveFiltersModel;
class PresetBrowser;

// The active filters of the preset browser as a row of chips
// ("activefilterscomponent"), one per selected name of every filter category,
// each with an optional remove cross; a click on a chip removes its filter.
// The names come from the browser's active-filter model, which the controller
// sets when it wires the page; until then clicks and focus changes do
// nothing. Message thread only.
class ActiveFiltersComponent : public SimpleFilledComponent {
public:
    static constexpr const char* kHelpText =
        ": Active filter, press Enter to remove it or arrow keys to navigate through other active filters.";
    static constexpr const char* kCrossMiddle = " delete";
    // The cross glyph of the icon font.
    static constexpr const char* kCrossGlyph = "\xEE\xA4\x85";
    static constexpr const char* kIconFont = "Ondrel.ttf";

    explicit ActiveFiltersComponent(const std::string& name, const SFilledComponentData& data = {});
    ~ActiveFiltersComponent() override;

    static std::unique_ptr<ActiveFiltersComponent> Create(const rapidxml::xml_node<char>* node,
                                                          const std::string& name, DeclarativeUI::SShared& shared);

    bool keyPressed(const juce::KeyPress& key) override;
    // Every chip stands for a selected name.
    bool IsNameSelected(const std::string&) const override { return true; }
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentFocusGained(DeclarativeUI::SmartComponent* component) override;
    void onSmartComponentFocusLost(DeclarativeUI::SmartComponent* component) override;
    void OnItemUpdated(EditableButton& chip, const std::string& name, bool selected, bool matching) override;

    void SetModel(ActiveFiltersModel* model) { mModel = model; }
    ActiveFiltersModel* GetModel() const { return mModel; }

private:
    bool IsTrailingElement(const DeclarativeUI::SmartComponent* component) const;
    // The chip that has the keyboard focus (itself or a child); npos when none.
    size_t FocusedChip() const;
    PresetBrowser* Page() const;
    // Ends filter browsing on the page, then focuses the search bar or starts editing in it.
    bool HandOverToSearchBar(bool startEditing);
    void AddCross(EditableButton& chip);

    ActiveFiltersModel* mModel = nullptr;
};

} // namespace Ondrel::JuceOndrelLib
