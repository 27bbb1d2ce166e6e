#pragma once

#include "widgets/filters/SmartFilledComponent.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

// A filter list whose add item (" + ") turns into an inline editor: the
// typed name becomes a selected item of the category; an empty or unchanged
// text gives the add item back.
class EditableSmartFilledComponent : public SmartFilledComponent {
public:
    using SmartFilledComponent::SmartFilledComponent;

    // The creator of "editablesmartfilledcomponent" ("edit-width", "edit-text-color" besides the list's own).
    static std::unique_ptr<EditableSmartFilledComponent> Create(const rapidxml::xml_node<char>* node,
                                                                const std::string& name,
                                                                DeclarativeUI::SShared& shared);

    // The add item widens while it is edited and takes the typed name once it ends.
    void onSmartComponentToggled(DeclarativeUI::SmartComponent* component) override;
};

} // namespace Ondrel::JuceOndrelLib
