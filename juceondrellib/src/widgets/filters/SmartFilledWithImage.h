#pragma once

#include "widgets/filters/SmartFilledComponent.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

// A filter list that shows an image tile above each item's label: the image
// the controller has for the name (or the list's own image of that name).
// Items are reached with Tab. The bank tiles derive from it.
class SmartFilledWithImage : public SmartFilledComponent {
public:
    static constexpr const char* kImageMiddle = " image ";

    // The paddings are unscaled pixels, read as expressions by Create.
    SmartFilledWithImage(const std::string& name, const SFilledComponentData& data, int horizontalPadding = 15,
                         int topPadding = 15, int corner = 0);

    // The creator of "smartfilledwithimage".
    static std::unique_ptr<SmartFilledWithImage> Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                        DeclarativeUI::SShared& shared);
    // "image-horizontal-padding", "image-top-padding" and "image-corner" of the element or its style.
    static void ReadImageAttributes(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared,
                                    int& horizontalPadding, int& topPadding, int& corner);

    void OnItemUpdated(EditableButton& item, const std::string& name, bool selected, bool matching) override;
    void PlaceItemExtras(size_t index) override;

    int mImageHorizontalPadding;
    int mImageTopPadding;
    int mImageCorner;

private:
    DeclarativeUI::SmartComponent* FindImage(const EditableButton& item) const;
};

} // namespace Ondrel::JuceOndrelLib
