#pragma once

#include "widgets/filters/SmartFilledComponent.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

class ZoomableComponent;

// The preset types, each item with a title and below it a scrollable list of
// that type's subtypes, driven by the browser's subtype category. Tab moves
// between types, the arrow keys into the current type's subtypes.
class SmartFilledTypes : public SmartFilledComponent {
public:
    static constexpr const char* kSubtypesMiddle = " subtypes filter ";
    static constexpr const char* kTypeHelpText =
        ": type. Use Tab to navigate through types, arrow keys to navigate through subtypes, Enter to select a "
        "filter or Escape to end filter browsing.";
    static constexpr const char* kSubtypeHelpText =
        ": subtype. Use Tab to navigate through types, arrow keys to navigate through subtypes, Enter to select a "
        "filter or Escape to end filter browsing.";

    explicit SmartFilledTypes(const std::string& name, const SFilledComponentData& data = {});
    // The subtype category forgets the lists that go with the widget.
    ~SmartFilledTypes() override;

    // The creator of "smartfilledtypes".
    static std::unique_ptr<SmartFilledTypes> Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                    DeclarativeUI::SShared& shared);

    bool keyPressed(const juce::KeyPress& key) override;
    void onSmartComponentFocusGained(DeclarativeUI::SmartComponent* component) override;
    void HighlightItem(size_t index) override;
    void PlaceItemExtras(size_t index) override;
    void OnItemUpdated(EditableButton& item, const std::string& name, bool selected, bool matching) override;

    // The subtype list of a type item and its view; null when the item has none yet.
    SmartFilledComponent* FindSubtypeList(const EditableButton& item) const;
    ZoomableComponent* FindSubtypeView(const EditableButton& item) const;
    int GetCurrentType() const { return mCurrentType; }

    // The subtype lists' width and text size in unscaled units, and their item height: 750, 29 and 40 unless
    // the node's "subtype-list-width", "subtype-fontsize" and "subtype-item-h" fit them to a smaller panel.
    int mSubtypeListWidth = 750;
    float mSubtypeFontSize = 29.0f;
    SFilledComponentData mSubtypesData;

private:
    SmartFilledComponent* CreateSubtypeList(EditableButton& item, const std::string& type,
                                            const DeclarativeUI::SmartComponent& title);
    void RegisterWithOwner(SmartFilledComponent& list, const std::string& type);
    // The subtype list the arrow keys move into: the owner's entry of the current type.
    SimpleFilledComponent* CurrentSubtypeList() const;
    void SetTitleHover(size_t index, bool hovered);

    int mCurrentType = 0;
};

} // namespace Ondrel::JuceOndrelLib
