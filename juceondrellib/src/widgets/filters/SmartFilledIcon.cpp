/*
 * Shows image files as list items by treating each name as a path. An item update loads the image
 * or erases it when the file is absent, and the placement pass then restores the image's
 * proportions, which the general layout had overwritten.
 */
#include "widgets/filters/SmartFilledIcon.h"

#include "widgets/controls/EditableButton.h"

#include <filesystem>

namespace Ondrel::JuceOndrelLib {

namespace {

bool ExistsOnDisk(const std::string& path)
{
    std::error_code error;
    // The error_code overload reports a failed lookup as false instead of throwing.
    return !path.empty() && std::filesystem::exists(path, error);
}

} // namespace

std::unique_ptr<SmartFilledIcon> SmartFilledIcon::Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                         DeclarativeUI::SShared& shared)
{
    return std::make_unique<SmartFilledIcon>(name, ParseSimpleFilledComponentAttributes(node, shared));
}

void SmartFilledIcon::FitToImage(EditableButton& item)
{
    int w = 0;
    int h = 0;
    if (!item.GetImageSize("bg-image", w, h) || h <= 0)
        return;
    // An image of 200 by 100 in an item 40 high gives a width of 80. The check above keeps a zero
    // image height out of the division.
    item.setSize(std::max(0, w * item.getHeight() / h), item.getHeight());
}

void SmartFilledIcon::OnItemUpdated(EditableButton& item, const std::string& name, bool, bool)
{
    if (name == item.GetImagePathForKey("bg-image"))
        return;
    if (!ExistsOnDisk(name)) {
        item.EraseImage("bg-image");
        return;
    }
    item.SetImagePath("bg-image", name);
    FitToImage(item);
}

void SmartFilledIcon::PlaceItemExtras(size_t index)
{
    EditableButton* item = GetItem(index);
    if (item != nullptr && ExistsOnDisk(item->GetImagePathForKey("bg-image")))
        FitToImage(*item);
}

} // namespace Ondrel::JuceOndrelLib
