#pragma once

#include "widgets/filters/SmartFilledComponent.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

// A filter list whose names are image files: each item shows its image and
// takes the image's aspect ratio at the item height.
class SmartFilledIcon : public SmartFilledComponent {
public:
    using SmartFilledComponent::SmartFilledComponent;

    // The creator of "smartfilledicon".
    static std::unique_ptr<SmartFilledIcon> Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                   DeclarativeUI::SShared& shared);

    void OnItemUpdated(EditableButton& item, const std::string& name, bool selected, bool matching) override;
    void PlaceItemExtras(size_t index) override;

private:
    // The item as wide as its image at its height.
    static void FitToImage(EditableButton& item);
};

} // namespace Ondrel::JuceOndrelLib
