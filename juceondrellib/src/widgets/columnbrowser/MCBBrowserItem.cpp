/*
 * Builds browser rows whose pictures follow from the row's identifier. A declared template reads
 * its XML attributes, finds its icon children once they are loaded and loads the conversion table.
 * CreateItem then makes rows that carry those settings, the table and raw pointers to the
 * template's icons. CreateDecorations derives a lower-case key, sets the state images and copies
 * the icons; mFactoryItem must be set before it runs. Later, selection, display state and mouse
 * events switch the visibility, colours and hover of those copies. Icon colours are read from the
 * template each time, so it has to outlive that use.
 */
#include "widgets/columnbrowser/MCBBrowserItem.h"

#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLTextAttributes.h"

#include <rapidxml/rapidxml.hpp>

#include <boost/filesystem/path.hpp>

#include <locale>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::SmartComponent;

namespace {

// A value of the node (else its style) with the build's constants substituted; fallback when absent.
std::string ConstantText(const DeclarativeUI::SShared& shared, const char* name, const rapidxml::xml_node<char>* node,
                         const rapidxml::xml_node<char>* style, const std::string& fallback)
{
    // An absent attribute with an empty fallback stays empty, which callers treat as not set.
    const std::string text = XMLUtils::GetStringAttribute(name, node, style, fallback);
    return text.empty() ? text : shared.ReplaceConstants(text);
}

// A boolean of the node (else its style); the field keeps its value when absent.
void ReadFlag(const DeclarativeUI::SShared& shared, const char* name, const rapidxml::xml_node<char>* node,
              const rapidxml::xml_node<char>* style, bool& field)
{
    const rapidxml::xml_attribute<char>* attribute = node->first_attribute(name);
    // The node's own attribute wins even when it says false; the style is asked only if the node
    // has none.
    if (attribute == nullptr && style != nullptr)
        attribute = style->first_attribute(name);
    if (attribute != nullptr)
        field = XMLUtils::ReadBoolAttribute(attribute, node->name(), shared);
}

} // namespace

MCBBrowserItem::MCBBrowserItem(const std::string& name, DeclarativeUI::SShared* shared, const std::string& id)
    : IMCBBrowserItem(name, shared, id)
{
}

MCBBrowserItem::~MCBBrowserItem() = default;

std::unique_ptr<MCBBrowserItem> MCBBrowserItem::Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                       DeclarativeUI::SShared& shared)
{
    auto item = std::make_unique<MCBBrowserItem>(name, &shared, "Declared_Template");
    item->ReadAttributes(node);
    return item;
}

const AttributesMap& MCBBrowserItem::GetAttributesMap() const
{
    // Built once, on the first call, and shared by all instances afterwards.
    static const AttributesMap map = BuildAttributesMap(IMCBBrowserItem::GetAttributesMap());
    return map;
}

AttributesMap MCBBrowserItem::BuildAttributesMap(const AttributesMap& base)
{
    using M = MCBBrowserItem;
    AttributesMap m("MCBBrowsertextitem", base);
    m.DefReadWrite("image-folder", &M::mImageFolder, std::string());
    m.DefReadWrite("image-extension", &M::mImageExtension, std::string());
    m.DefReadWrite("image-is-background", &M::mImageIsBackground, false);
    m.DefReadWrite("icon-folder", &M::mIconFolder, std::string());
    m.DefReadWrite("item-conversion-file", &M::mConversionFile, std::string());
    m.DefReadWrite("use-default-factory-icon", &M::mUseDefaultFactoryIcon, true);
    return m;
}

void MCBBrowserItem::ReadAttributes(const rapidxml::xml_node<char>* node)
{
    // The base gets the call even for a null node; the fields of this class then keep their
    // values.
    IMCBBrowserItem::ReadAttributes(node);
    if (node == nullptr)
        return;
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(*mShared, node->first_attribute("predefined-style"));
    // An absent image-folder empties the field, whereas icon-folder and item-conversion-file keep
    // what they had.
    mImageFolder = ConstantText(*mShared, "image-folder", node, style, std::string());
    // Taken literally: constants are not substituted in the extension.
    mImageExtension = XMLUtils::GetStringAttribute("image-extension", node, style, std::string());
    ReadFlag(*mShared, "image-is-background", node, style, mImageIsBackground);
    mIconFolder = ConstantText(*mShared, "icon-folder", node, style, mIconFolder);
    mConversionFile = ConstantText(*mShared, "item-conversion-file", node, style, mConversionFile);
    ReadFlag(*mShared, "use-default-factory-icon", node, style, mUseDefaultFactoryIcon);
}

void MCBBrowserItem::UpdateAfterChildrenLoading()
{
    // A copy made at run time has no such children of its own: it keeps the pointers it copied.
    if (SmartComponent* icon = FindChild(OwnName() + kItemIconSuffix, true))
        mItemIconTemplate = icon;
    if (SmartComponent* marker = FindChild(OwnName() + kSelectedIconSuffix, true))
        mSelectedIconTemplate = marker;
    if (!mConversionFile.empty())
        mConversion.Load(mConversionFile);
    IMCBBrowserItem::UpdateAfterChildrenLoading();
}

std::unique_ptr<IMCBBrowserItem> MCBBrowserItem::CreateItem(const std::string& id)
{
    auto item = std::make_unique<MCBBrowserItem>("tmp", mShared, id);
    item->setBounds(0, 0, getWidth(), getHeight());
    item->SetContext(FindDrawingContext(*this));
    AttributesMap::CopyValues(*item, *this);
    // Raw pointers: the icons stay with the template, and the row makes its own copies in
    // CreateDecorations.
    item->mSelectedIconTemplate = mSelectedIconTemplate;
    item->mItemIconTemplate = mItemIconTemplate;
    item->CopyPreSelectedColours(*this);
    // SetStateImages and SetItemIcon look names up in the row's own table, so the row needs this
    // copy.
    item->mConversion = mConversion;
    return item;
}

std::string MCBBrowserItem::Key() const
{
    // Folds one char at a time with the global C++ locale: "Bass 01" gives "bass 01", but a
    // multi-byte character is not folded as a whole. Table lookups and file names use this
    // lower-case form.
    std::string key = mId;
    const std::locale locale;
    for (char& c : key)
        c = std::tolower(c, locale);
    return key;
}

void MCBBrowserItem::CreateDecorations(IMCBBrowserItem* columnTemplate, bool isLeaf, bool isDeletable)
{
    IMCBBrowserItem::CreateDecorations(columnTemplate, isLeaf, isDeletable);
    // The key comes from mId, not from the text shown, so the shortening done by SetItemText does
    // not affect it.
    const std::string key = Key();
    if (!mImageFolder.empty() && mImageIsBackground)
        SetStateImages(key);
    const auto* itemTemplate = dynamic_cast<const MCBBrowserItem*>(columnTemplate);
    // A template of another class has no icons to offer; the row keeps the base's decorations and
    // any state images set above.
    if (itemTemplate == nullptr)
        return;
    if (itemTemplate->mSelectedIconTemplate != nullptr) {
        mSelectedIconTemplate = itemTemplate->mSelectedIconTemplate;
        mSelectedIcon = CopyTemplateChild(kSelectedIconSuffix, mSelectedIconTemplate);
        // Hidden until SetSelected(true) shows it in place of the item icon.
        mSelectedIcon->setVisible(false);
    }
    if (itemTemplate->mItemIconTemplate != nullptr) {
        mItemIconTemplate = itemTemplate->mItemIconTemplate;
        mItemIcon = CopyTemplateChild(kItemIconSuffix, mItemIconTemplate);
        // Comes after both assignments, as it writes to mItemIcon and reads the colour from
        // mItemIconTemplate.
        SetItemIcon(key);
    }
}

void MCBBrowserItem::SetStateImages(const std::string& key)
{
    // A table entry with an empty name counts as no entry. With folder "img", extension ".png" and
    // an entry from "bass" to "low", the off image is "img/low_off.png"; the extension has to
    // bring its own dot.
    const auto found = mConversion.mImageNames.find(key);
    const std::string& base = found != mConversion.mImageNames.end() && !found->second.empty() ? found->second : key;
    const std::string prefix = mImageFolder + "/" + base + "_";
    const auto image = [&](const char* suffix) { return prefix + suffix + mImageExtension; };
    SetImagePath("img-off", image("off"));
    // When SetImagePath returns false, the plain picture of the same on/off state stands in for
    // the hover one. The pre-selected picture falls back to the "on" picture in the same way.
    if (!SetImagePath("img-hover-off", image("hover_off")))
        SetImagePath("img-hover-off", image("off"));
    SetImagePath("img-on", image("on"));
    if (!SetImagePath("img-hover-on", image("hover_on")))
        SetImagePath("img-hover-on", image("on"));
    if (!SetImagePath("img-pre-selected", image("pre_selected")))
        SetImagePath("img-pre-selected", image("on"));
}

void MCBBrowserItem::SetItemIcon(const std::string& key)
{
    std::string iconBase;
    // The table goes before the factory icon, and an entry with an empty name leads to the key
    // even for a factory item. Unmapped, "bass" gives "bass.svg", or "ondrel.svg" for a factory
    // item while use-default-factory-icon is on.
    if (const auto found = mConversion.mIconNames.find(key); found != mConversion.mIconNames.end())
        iconBase = found->second;
    else if (mUseDefaultFactoryIcon && mFactoryItem)
        iconBase = "ondrel";
    mItemIcon->SetImagePath("bg-image", mIconFolder + "/" + (iconBase.empty() ? key : iconBase) + ".svg", 1);
    // The same normal colour that ColourItemIcon gives to state 0.
    mItemIcon->SetTextColour(mItemIconTemplate->GetDisableDrawable().GetTextColour());
}

void MCBBrowserItem::SetSelected(bool selected)
{
    IMCBBrowserItem::SetSelected(selected);
    // Marker and icon take turns; without a marker the icon stays visible in a selected row.
    if (mSelectedIcon != nullptr) {
        mSelectedIcon->setVisible(selected);
        if (mItemIcon != nullptr)
            mItemIcon->setVisible(!selected);
    }
}

void MCBBrowserItem::ColourItemIcon(int state)
{
    const ADrawable& normal = *mItemIconTemplate;
    const ADrawable& hover = mItemIconTemplate->GetHoverDrawable();
    const ADrawable& disabled = mItemIconTemplate->GetDisableDrawable();
    // The states come from MCBBrowserListContainer::StateOf: 0 plain, 1 pre-selected, 2 selected,
    // 3 both. Selected rows use the normal look with or without hover, state 1 uses the disabled
    // look for both, and state 0 changes from the disabled to the hover look under the mouse.
    const bool selected = state == 2 || state == 3;
    const ADrawable& normalLook = selected ? normal : disabled;
    const ADrawable& hoverLook = selected ? normal : state == 1 ? disabled : hover;
    mItemIcon->SetTextColour(normalLook.GetTextColour());
    mItemIcon->GetHoverDrawable().SetTextColour(hoverLook.GetTextColour());
}

void MCBBrowserItem::SetDisplayState(const IMCBBrowserItem& columnTemplate, int state)
{
    if (mItemIcon != nullptr && mItemIconTemplate != nullptr)
        ColourItemIcon(state);
    IMCBBrowserItem::SetDisplayState(columnTemplate, state);
}

void MCBBrowserItem::SetItemText(const std::string& name)
{
    // Only the last path part is shown: "Banks/Bass" becomes "Bass".
    SetText(boost::filesystem::path(name).filename().string());
    UpdateIconLayout();
}

juce::Image MCBBrowserItem::GetStateImage(bool on) const
{
    // A row that is on without being selected is only pre-selected, and has a picture of its own.
    if (on && !mSelected)
        return GetImage("img-pre-selected");
    return Button::GetStateImage(on);
}

void MCBBrowserItem::SetItemIconHover(bool hovered, const juce::MouseEvent& e)
{
    if (mItemIcon == nullptr)
        return;
    // The pointer may be over the row but not over the icon, so hover is forced on the icon and
    // the row's event is passed on. The flag is set before the repaint so that the icon is drawn
    // with it.
    mItemIcon->mForcedHover = hovered;
    if (mItemIcon->RepaintsOnMouseActivity())
        mItemIcon->repaint();
    if (hovered)
        mItemIcon->mouseEnter(e);
    else
        mItemIcon->mouseExit(e);
}

void MCBBrowserItem::mouseEnter(const juce::MouseEvent& e)
{
    IMCBBrowserItem::mouseEnter(e);
    SetItemIconHover(true, e);
}

void MCBBrowserItem::mouseExit(const juce::MouseEvent& e)
{
    ExitItem(e);
    SetItemIconHover(false, e);
}

} // namespace Ondrel::JuceOndrelLib
