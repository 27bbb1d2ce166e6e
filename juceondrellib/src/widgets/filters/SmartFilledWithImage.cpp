/*
 * Puts a square image above a list item's label and keeps it matched to the item's current name.
 * Create reads paddings and corner from the node and builds the list; OnItemUpdated then makes,
 * refreshes, shows or hides an item's image, and PlaceItemExtras derives its bounds from the
 * item's. The item owns the image as a smart child while this list is its parent component, so the
 * image is positioned in the list's coordinates. An image is found again by a name built from the
 * list's name, kImageMiddle and the item's text.
 */
#include "widgets/filters/SmartFilledWithImage.h"

#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "PresetBrowser/filters/SmartFilledController.h"
#include "Utils/XMLNumericAttributes.h"
#include "xml/XMLUtils.h"
#include "widgets/controls/EditableButton.h"

#include <rapidxml/rapidxml.hpp>

#include <climits>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::SmartComponent;

SmartFilledWithImage::SmartFilledWithImage(const std::string& name, const SFilledComponentData& data,
                                           int horizontalPadding, int topPadding, int corner)
    : SmartFilledComponent(name, data),
      mImageHorizontalPadding(horizontalPadding),
      mImageTopPadding(topPadding),
      mImageCorner(corner)
{
    mArrowKeyNavigation = false;
    mHelpText = kTabHelpText;
    mFocusResultsAfterClick = true;
}

// The three int references are both input and output: their value on entry is handed to the
// lookup, so a caller must set its defaults before the call, as Create does with 15, 15 and 0.
void SmartFilledWithImage::ReadImageAttributes(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared,
                                               int& horizontalPadding, int& topPadding, int& corner)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, XMLUtils::GetAttribute("predefined-style", node, nullptr));
    const auto read = [&](const char* name, int& value) {
        value = XMLUtils::GetAttribute<int>(name, node, style, shared.mNumericConstants, value, INT_MAX);
    };
    read("image-horizontal-padding", horizontalPadding);
    read("image-top-padding", topPadding);
    read("image-corner", corner);
}

std::unique_ptr<SmartFilledWithImage> SmartFilledWithImage::Create(const rapidxml::xml_node<char>* node,
                                                                   const std::string& name,
                                                                   DeclarativeUI::SShared& shared)
{
    int horizontal = 15;
    int top = 15;
    int corner = 0;
    ReadImageAttributes(node, shared, horizontal, top, corner);
    return std::make_unique<SmartFilledWithImage>(name, ParseSimpleFilledComponentAttributes(node, shared), horizontal,
                                                  top, corner);
}

SmartComponent* SmartFilledWithImage::FindImage(const EditableButton& item) const
{
    const std::string imageName = getName().toStdString() + kImageMiddle + item.GetText();
    for (const auto& child : item.GetSmartChildren())
        if (child.name == imageName)
            return child.child.get();
    return nullptr;
}

// The item's text must already equal the given name, because FindImage builds its search name from
// the text while a new image is named from the parameter.
void SmartFilledWithImage::OnItemUpdated(EditableButton& item, const std::string& name, bool, bool matching)
{
    item.SetTextY(0.375f * static_cast<float>(item.getHeight()));
    item.Text().SetLayout(TextDrawable::Fitted);
    const std::string imageName = getName().toStdString() + kImageMiddle + name;
    // An item can be reused for another name and still carry the old image. The names are gathered
    // first, since releasing a child inside the loop would change the list being walked.
    std::vector<std::string> foreign;
    for (const auto& child : item.GetSmartChildren())
        if (child.name != imageName)
            foreign.push_back(child.name);
    for (const std::string& childName : foreign)
        if (std::unique_ptr<SmartComponent> child = item.ReleaseSmartChildByName(childName)) {
            // Releasing the child from the item does not take it out of this list's component
            // tree, so that is done here; the unique_ptr then destroys it at the end of the block.
            child->RemoveListener(this);
            if (child->getParentComponent() != nullptr)
                child->getParentComponent()->removeChildComponent(child.get());
        }
    const auto given = mItemImages.find(name);
    const std::string path = mController != nullptr ? mController->GetItemImagePath(name) : std::string();
    if (path.empty() && given == mItemImages.end())
        return;
    SmartComponent* image = FindImage(item);
    if (image == nullptr) {
        auto created = std::make_unique<SmartComponent>(imageName);
        created->setInterceptsMouseClicks(false, false);
        created->SetContext(GetContext());
        created->setEnabled(item.isEnabled());
        if (mImageCorner > 0) {
            created->SetCornerFlags(ADrawable::kAllSides);
            created->SetCornerRadius(static_cast<float>(mImageCorner) * mScale);
        }
        image = item.AddSmartChild(std::move(created));
        addAndMakeVisible(image);
        // Must follow AddSmartChild, because PlaceItemExtras looks for the image among the item's
        // children. It takes an index, so the item's place in mItems is found by address.
        PlaceItemExtras(static_cast<size_t>(std::distance(
            mItems.begin(), std::find_if(mItems.begin(), mItems.end(), [&item](const auto& i) { return i.get() == &item; }))));
    }
    if (given != mItemImages.end())
        image->SetImage(given->second);
    if (!path.empty())
        image->SetImagePath("bg-image", path);
    image->setVisible(matching);
}

void SmartFilledWithImage::PlaceItemExtras(size_t index)
{
    EditableButton* item = GetItem(index);
    if (item == nullptr)
        return;
    SmartComponent* image = FindImage(*item);
    if (image == nullptr)
        return;
    const float p = static_cast<float>(mImageHorizontalPadding) * mScale;
    const float t = static_cast<float>(mImageTopPadding) * mScale;
    // The side comes from the width alone: an item 200 wide with padding 15 at scale 1 gets a 170
    // by 170 image, 15 in from its left edge.
    const int side = static_cast<int>(static_cast<float>(item->getWidth()) - 2.0f * p);
    image->setBounds(static_cast<int>(static_cast<float>(item->getX()) + p),
                     static_cast<int>(static_cast<float>(item->getY()) + t), side, side);
}

} // namespace Ondrel::JuceOndrelLib
