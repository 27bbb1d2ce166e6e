/*
 * Builds the image-tile form of the bank list and keeps its pictures current. Creation parses the
 * common list attributes first, then reads the image padding and corner straight into the new
 * object. Later, each item set up by the image base class also gets the bank help suffix, and a
 * changed picture is passed to the image manager and then to the controller's views.
 */
#include "widgets/filters/SmartFilledBankImage.h"

#include "images/OndrelImageManager.h"
#include "PresetBrowser/filters/SmartFilledController.h"

namespace Ondrel::JuceOndrelLib {

SmartFilledBankImage::SmartFilledBankImage(const std::string& name, const SFilledComponentData& data)
    : ISmartFilledBank(name, data)
{
    mArrowKeyNavigation = false;
}

std::unique_ptr<SmartFilledBankImage> SmartFilledBankImage::Create(const rapidxml::xml_node<char>* node,
                                                                   const std::string& name,
                                                                   DeclarativeUI::SShared& shared)
{
    auto tiles = std::make_unique<SmartFilledBankImage>(name, ParseSimpleFilledComponentAttributes(node, shared));
    ReadImageAttributes(node, shared, tiles->mImageHorizontalPadding, tiles->mImageTopPadding, tiles->mImageCorner);
    return tiles;
}

std::unique_ptr<juce::AccessibilityHandler> SmartFilledBankImage::createAccessibilityHandler()
{
    return std::make_unique<SmartFilledBankImageAH>(*this);
}

void SmartFilledBankImage::SetupItem(DeclarativeUI::SmartComponent& item, const std::string& text, int index)
{
    SmartFilledWithImage::SetupItem(item, text, index);
    SetItemHelpSuffix(kItemHelpSuffix);
}

void SmartFilledBankImage::OnBankImageChanged(const std::string& imagePath)
{
    // The reload comes before the refresh and the repaint, so neither is requested ahead of it.
    // Without a controller the tiles still repaint.
    OndrelImageManager::GetInstance()->ReloadImage(imagePath);
    if (SmartFilledController* controller = GetController())
        controller->RefreshViews();
    repaint();
}

} // namespace Ondrel::JuceOndrelLib
