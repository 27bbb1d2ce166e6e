#pragma once

#include "widgets/columnbrowser/IMCBBrowserItem.h"
#include "widgets/columnbrowser/MCBItemConversionTable.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

// "MCBBrowsertextitem": the column browser's item. Besides the base's look it
// gives every shown item its own pictures, chosen from its identifier (the
// node's display name, lower-cased): state images from "image-folder", an SVG
// icon from "icon-folder" (a copy of the template child "<name>_ItemIcon",
// recoloured per display state), a marker shown while selected (a copy of
// "<name>_SelectedIcon"), and an item conversion file that maps identifiers
// to other image and icon names. Message thread only.
class MCBBrowserItem : public IMCBBrowserItem {
public:
    static constexpr const char* kItemIconSuffix = "_ItemIcon";
    static constexpr const char* kSelectedIconSuffix = "_SelectedIcon";

    MCBBrowserItem(const std::string& name, DeclarativeUI::SShared* shared, const std::string& id);
    ~MCBBrowserItem() override;

    static std::unique_ptr<MCBBrowserItem> Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                  DeclarativeUI::SShared& shared);

    // --- IMCBBrowserItem ---------------------------------------------------------
    void SetSelected(bool selected) override;
    std::unique_ptr<IMCBBrowserItem> CreateItem(const std::string& id) override;
    void SetDisplayState(const IMCBBrowserItem& columnTemplate, int state) override;
    void SetItemText(const std::string& name) override;
    void CreateDecorations(IMCBBrowserItem* columnTemplate, bool isLeaf, bool isDeletable) override;
    void ReadAttributes(const rapidxml::xml_node<char>* node) override;

    // --- Button / SmartComponent --------------------------------------------------
    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void UpdateAfterChildrenLoading() override;
    const AttributesMap& GetAttributesMap() const override;
    juce::Image GetStateImage(bool on) const override;

    DeclarativeUI::SmartComponent* GetItemIcon() const { return mItemIcon; }
    DeclarativeUI::SmartComponent* GetSelectedIcon() const { return mSelectedIcon; }
    const MCBItemConversionTable& GetConversionTable() const { return mConversion; }

    std::string mImageFolder;
    std::string mImageExtension;
    bool mImageIsBackground = false;
    std::string mIconFolder;
    std::string mConversionFile;
    bool mUseDefaultFactoryIcon = true;

private:
    static AttributesMap BuildAttributesMap(const AttributesMap& base);
    // The lower-cased identifier.
    std::string Key() const;
    void SetStateImages(const std::string& key);
    void SetItemIcon(const std::string& key);
    // itemIcon's normal and hover text colours from the template's looks for a display state.
    void ColourItemIcon(int state);
    void SetItemIconHover(bool hovered, const juce::MouseEvent& e);

    DeclarativeUI::SmartComponent* mSelectedIcon = nullptr;
    const DeclarativeUI::SmartComponent* mSelectedIconTemplate = nullptr;
    DeclarativeUI::SmartComponent* mItemIcon = nullptr;
    const DeclarativeUI::SmartComponent* mItemIconTemplate = nullptr;
    MCBItemConversionTable mConversion;
};

} // namespace Ondrel::JuceOndrelLib
