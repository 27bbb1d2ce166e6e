/*
 * Turns one XML-configured item into the rows of a browser column and drives their look and
 * clicks. A template reads its attributes and finds its icon children; a row then takes geometry,
 * look and icon template pointers from it through InitFromTemplate, and only afterwards can
 * CreateDecorations build its own icons. The row index and column must be set before layout, since
 * both position and browser lookup depend on them. Display states rewrite the button's on-state
 * colours from the column's template, and mouse events go up to the browser as a column index and
 * row index.
 */
#include "widgets/columnbrowser/IMCBBrowserItem.h"

#include "colours/AColour.h"
#include "log/CLog.h"
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Preset/data/ToolModeFlags.h"
#include "Utils/XMLTextAttributes.h"
#include "widgets/columnbrowser/IMCBBrowser.h"
#include "widgets/columnbrowser/MCBBrowserListContainer.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::SmartComponent;

namespace {

// "is-icon" and "switch": present and true (constants resolved, a bad boolean throws).
bool FlagAttribute(const rapidxml::xml_node<char>* node, const char* name, const DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_attribute<char>* attribute = node->first_attribute(name);
    // A missing attribute gives false without reaching the parser, so only an attribute that is
    // present can throw.
    return attribute != nullptr && XMLUtils::ReadBoolAttribute(attribute, node->name(), shared);
}

// The node's own attribute wins over the one in its predefined style. With neither, the result is
// kUnsetColour, which callers treat as "leave this colour alone".
juce::Colour OptionalColour(const char* name, const rapidxml::xml_node<char>* node,
                            const rapidxml::xml_node<char>* style, const DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_attribute<char>* attribute = node->first_attribute(name);
    if (attribute == nullptr && style != nullptr)
        attribute = style->first_attribute(name);
    return attribute != nullptr ? AColour::GetColourFromAttribute(attribute, shared) : kUnsetColour;
}

} // namespace

// mOwnName keeps the constructor's name because InitFromTemplate later changes the component name,
// while the icon children are looked up under the original one.
IMCBBrowserItem::IMCBBrowserItem(const std::string& name, DeclarativeUI::SShared* shared, const std::string& id)
    : Button(name, 1), mId(id), mShared(shared), mOwnName(name)
{
}

IMCBBrowserItem::~IMCBBrowserItem()
{
    // The icon is a child owned by this item, so it still exists here; the listener is removed
    // before base destruction takes the children down.
    if (mDeleteIcon != nullptr)
        mDeleteIcon->RemoveListener(this);
}

const AttributesMap& IMCBBrowserItem::GetAttributesMap() const
{
    // Built once, on the first call, and shared by all items; the accessors receive the item as an
    // argument, so the map holds no per-item state.
    static const AttributesMap map = BuildAttributesMap(Button::GetAttributesMap());
    return map;
}

AttributesMap IMCBBrowserItem::BuildAttributesMap(const AttributesMap& base)
{
    using I = IMCBBrowserItem;
    // The setters store without repainting and leave mHasPreSelectedColours alone: only the XML decides it.
    AttributesMap m("button", base);
    m.DefAccessors(
        "text-color-pre-selected", [](const I& i) { return i.mPreSelectedTextColour; },
        [](I& i, juce::Colour c) { i.mPreSelectedTextColour = c; }, kUnsetColour);
    m.DefAccessors(
        "bg-color-pre-selected", [](const I& i) { return i.mPreSelectedBackgroundColour; },
        [](I& i, juce::Colour c) { i.mPreSelectedBackgroundColour = c; }, kUnsetColour);
    m.DefAccessors(
        "border-color-pre-selected", [](const I& i) { return i.mPreSelectedBorderColour; },
        [](I& i, juce::Colour c) { i.mPreSelectedBorderColour = c; }, kUnsetColour);
    return m;
}

// The search starts at the component itself and climbs; null means that neither it nor an ancestor
// has a context.
DeclarativeUI::OndrelContext* IMCBBrowserItem::FindDrawingContext(const SmartComponent& component)
{
    for (const SmartComponent* c = &component; c != nullptr; c = c->GetSmartParent())
        if (DeclarativeUI::OndrelContext* context = c->GetContext())
            return context;
    return nullptr;
}

IMCBBrowser* IMCBBrowserItem::Browser() const
{
    return mColumn != nullptr ? mColumn->GetBrowser() : nullptr;
}

int32_t IMCBBrowserItem::ListIndex() const
{
    return mColumn != nullptr ? mColumn->GetListIndex() : -1;
}

bool IMCBBrowserItem::MayDelete() const
{
    // Evaluated afresh at each call. CreateDecorations and mouseEnter both ask, so an icon made
    // while the mode was on stays hidden on a factory item once it is off, and switching the mode
    // on does not by itself create a missing icon.
    return !mFactoryItem || GetSoundDesignMode().soundDesignMode;
}

// --- XML ---------------------------------------------------------------------------

void IMCBBrowserItem::ReadAttributes(const rapidxml::xml_node<char>* node)
{
    // An empty list is only logged at debug level; reading goes on and the item stays usable with
    // no list names.
    mListNames = DeclarativeUI::UIBuilderUtils::GetSplitAttribute(*mShared, "list-names", node, nullptr, ";");
    if (mListNames.empty())
        CSingleton<CLog>::GetInstance()->LogArgs("GUI", CLog::kDebug, "Mandatory attribute ", "list-names",
                                                 " not found or is empty for component : ", getName().toStdString());
    mToggleAttributes = GetToggleAttribute(node, *mShared);
    SetToggleAttributes(mToggleAttributes);
    if (node == nullptr)
        return;
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(*mShared, node->first_attribute("predefined-style"));
    mPreSelectedTextColour = OptionalColour("text-color-pre-selected", node, style, *mShared);
    mPreSelectedBackgroundColour = OptionalColour("bg-color-pre-selected", node, style, *mShared);
    mPreSelectedBorderColour = OptionalColour("border-color-pre-selected", node, style, *mShared);
    // One colour is enough. With only the background given, the flag is true, and SetActiveColours
    // later skips the unset text and border.
    mHasPreSelectedColours = mPreSelectedTextColour != kUnsetColour || mPreSelectedBackgroundColour != kUnsetColour ||
                             mPreSelectedBorderColour != kUnsetColour;
    if (std::strcmp(node->name(), "icon-button") == 0 || FlagAttribute(node, "is-icon", *mShared))
        SetIconAttributes(GetIconAttribute(node, *mShared));
    if (FlagAttribute(node, "switch", *mShared)) {
        // Starts from the current switch record, hands it to the reader and stores it back.
        SwitchAttribute rec = GetSwitch();
        GetSwitchAttribute(node, *mShared, rec);
        SetSwitchAttributes(rec);
    }
}

// Looks up the decorations by name: an item constructed as "row" searches for "row_SubMenuIcon"
// and "row_DeleteIcon". Not finding one leaves the pointer null, and CreateDecorations then makes
// no such icon.
void IMCBBrowserItem::UpdateAfterChildrenLoading()
{
    // Pointers copied from a template stay: a copy has no such children of its own.
    if (mSubMenuIconTemplate == nullptr)
        mSubMenuIconTemplate = FindChild(mOwnName + kSubMenuIconSuffix, true);
    if (mDeleteIconTemplate == nullptr)
        mDeleteIconTemplate = FindChild(mOwnName + kDeleteIconSuffix, true);
    mClickOnMouseDown = true;
    Button::UpdateAfterChildrenLoading();
}

// --- copies --------------------------------------------------------------------------

SmartComponent* IMCBBrowserItem::CopyTemplateChild(const std::string& suffix, const SmartComponent* templateChild)
{
    // Uses the current component name, not mOwnName, so the icons of "row_4" become
    // "row_4_SubMenuIcon" and "row_4_DeleteIcon".
    auto copy = std::make_unique<SmartComponent>(getName().toStdString() + suffix);
    copy->setBounds(templateChild->getBounds());
    // The context is resolved now, through the ancestors; an item without a context of its own
    // must already have its smart parent for this to find one.
    copy->SetContext(FindDrawingContext(*this));
    SmartComponent* child = AddSmartChild(std::move(copy));
    // addChildComponent puts the child in the JUCE tree without making it visible. Ownership has
    // already passed to AddSmartChild, so the raw pointer is only a reference.
    addChildComponent(child);
    AttributesMap::CopyValues(*child, *templateChild);
    return child;
}

void IMCBBrowserItem::CreateDecorations(IMCBBrowserItem*, bool isLeaf, bool isDeletable)
{
    // Leaves get no sub-menu icon, so mSubMenuIcon stays null and its users have to test it.
    if (mSubMenuIconTemplate != nullptr && !isLeaf) {
        mSubMenuIcon = CopyTemplateChild(kSubMenuIconSuffix, mSubMenuIconTemplate);
        // Starts hidden whatever the copied values were; SetDisplayState shows it in states 1 and
        // 3.
        mSubMenuIcon->setVisible(false);
    }
    if (mDeleteIconTemplate != nullptr && isDeletable && MayDelete()) {
        mDeleteIcon = CopyTemplateChild(kDeleteIconSuffix, mDeleteIconTemplate);
        // This registration is what brings the icon's clicks and hover to the item; the destructor
        // undoes it.
        mDeleteIcon->AddListener(this);
        mDeleteIcon->setVisible(false);
    }
}

void IMCBBrowserItem::InitFromTemplate(const IMCBBrowserItem& itemTemplate, int64_t index, juce::Point<int> spacing)
{
    // Size comes first because CopyFromTemplate lays out the button's icon for the item's current
    // bounds.
    LayoutFromTemplate(itemTemplate, spacing);
    const juce::String name = itemTemplate.getName();
    // Index -1 keeps the template's name unchanged; index 4 turns "row" into "row_4".
    setName(index == -1 ? name : name + "_" + juce::String(index));
    CopyFromTemplate(itemTemplate);
}

// Computes the bounds from mRowIndex and mColumn. The template's x and size are scaled, its y is
// ignored, and the spacing is added unscaled.
void IMCBBrowserItem::LayoutFromTemplate(const IMCBBrowserItem& itemTemplate, juce::Point<int> spacing)
{
    const float s = GetScale();
    const auto n = static_cast<int64_t>(mColumn != nullptr ? mColumn->GetColumnCount() : 1);
    const auto tx = static_cast<float>(itemTemplate.getX());
    const auto tw = static_cast<float>(itemTemplate.getWidth());
    const auto th = static_cast<float>(itemTemplate.getHeight());
    const auto sx = static_cast<float>(spacing.x);
    const auto sy = static_cast<float>(spacing.y);
    // An item in no row yet (-1, as every template) sits where the first row does.
    const int64_t r = std::max<int64_t>(mRowIndex, 0);
    // Sizes are floored before being multiplied by the row, so the pitch is a whole number of
    // pixels. At scale 1.5 a height of 21 gives 31; with spacing 2, row 2 starts at 31 * 2 + 2 * 2
    // = 66.
    const float w = std::floor(s * tw);
    const float h = std::floor(s * th);
    float x = s * tx;
    float y = h * static_cast<float>(r) + (r != 0 ? static_cast<float>(r) * sy : 0.0f);
    // A count of 0 or 1 keeps the single-column position, which also keeps zero out of the modulo.
    // For n = 3 and row 5, k is 2 and line is 1: with w = 100, sx = 4, h = 31 and sy = 2, x grows
    // by 208 and y is 33.
    if (n >= 2) {
        // A grid line holds n items side by side, spaced by sx; lines are h + sy apart, so that the items of one
        // line share their y.
        const auto k = static_cast<float>(r % n);
        const auto line = static_cast<float>(r / n);
        x += (sx + w) * k;
        y = line * (h + sy);
    }
    setBounds(static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h));
    PlaceIcon(mSubMenuIcon, mSubMenuIconTemplate, s);
    PlaceIcon(mDeleteIcon, mDeleteIconTemplate, s);
}

void IMCBBrowserItem::PlaceIcon(SmartComponent* icon, const SmartComponent* iconTemplate, float s)
{
    if (icon == nullptr || iconTemplate == nullptr)
        return;
    // Scales from the template's bounds rather than the icon's current ones, so repeated layouts
    // do not compound the scale.
    const juce::Rectangle<int>& b = iconTemplate->mXmlBounds;
    icon->setBounds(static_cast<int>(s * static_cast<float>(b.getX())), static_cast<int>(s * static_cast<float>(b.getY())),
                    static_cast<int>(std::floor(s * static_cast<float>(b.getWidth()))),
                    static_cast<int>(std::floor(s * static_cast<float>(b.getHeight()))));
}

// Leaves the pre-selected colours out; they travel separately through CopyPreSelectedColours.
void IMCBBrowserItem::CopyFromTemplate(const IMCBBrowserItem& itemTemplate)
{
    mToggleAttributes = itemTemplate.mToggleAttributes;
    SetTextColourOfState(false, itemTemplate.GetTextColourOfState(false));
    SetToggleAttributes(mToggleAttributes);
    SetBackgroundColourOfState(true, itemTemplate.GetBackgroundColourOfState(true));
    if (itemTemplate.HasIcon()) {
        // The icon's attribute values came with the copy; lay it out for this item's size.
        SetIconText(itemTemplate.GetIconText());
        UpdateIconLayout();
    }
    Button::UpdateAfterChildrenLoading();
    // Non-owning pointers, handed on from copy to copy, so the children they point to must outlive
    // every item that still creates or places icons.
    mSubMenuIconTemplate = itemTemplate.mSubMenuIconTemplate;
    mDeleteIconTemplate = itemTemplate.mDeleteIconTemplate;
}

void IMCBBrowserItem::CopyPreSelectedColours(const IMCBBrowserItem& from)
{
    mHasPreSelectedColours = from.mHasPreSelectedColours;
    mPreSelectedTextColour = from.mPreSelectedTextColour;
    mPreSelectedBackgroundColour = from.mPreSelectedBackgroundColour;
    mPreSelectedBorderColour = from.mPreSelectedBorderColour;
}

// --- states --------------------------------------------------------------------------

void IMCBBrowserItem::SetSelected(bool selected)
{
    // The toggle state is what the button shows, mSelected is the real selection. They can differ:
    // pre-selection and mouseUp switch the toggle on without touching mSelected.
    SetToggleState(selected);
    mSelected = selected;
}

void IMCBBrowserItem::SetActiveColours(juce::Colour text, juce::Colour background, juce::Colour border)
{
    if (text != kUnsetColour)
        SetTextColourOfState(true, text);
    if (background != kUnsetColour)
        SetBackgroundColourOfState(true, background);
    if (border != kUnsetColour) {
        SetBorderColourOfState(true, border);
        UpdateStateColours(GetToggleState());
    }
}

// Pre-selection and selection share the button's on-state colours, so each state that lights the
// item writes its own set first. State 0 leaves them as they are, and an unknown state only hides
// the sub-menu icon.
void IMCBBrowserItem::SetDisplayState(const IMCBBrowserItem& columnTemplate, int state)
{
    if (mSubMenuIcon != nullptr)
        mSubMenuIcon->setVisible(false);
    switch (state) {
    case 0:
        SetSelected(false);
        break;
    case 1:
        // Without pre-selected colours, browsing over the item changes neither its toggle state
        // nor its selection.
        if (!columnTemplate.mHasPreSelectedColours)
            break;
        SetActiveColours(columnTemplate.mPreSelectedTextColour, columnTemplate.mPreSelectedBackgroundColour,
                         columnTemplate.mPreSelectedBorderColour);
        if (mSubMenuIcon != nullptr)
            mSubMenuIcon->setVisible(true);
        SetToggleState(true);
        if (!mSelected)
            ShowPlainIconText(); // on only through the pre-selection: the plain glyph, not the active one
        break;
    case 2:
    case 3:
        // Restores the template's active colours, which an earlier state 1 may have replaced with
        // the pre-selected ones.
        SetTextColourOfState(true, columnTemplate.GetTextColourOfState(true));
        SetBackgroundColourOfState(true, columnTemplate.GetBackgroundColourOfState(true));
        SetBorderColourOfState(true, columnTemplate.GetBorderColourOfState(true));
        UpdateStateColours(GetToggleState());
        if (mSubMenuIcon != nullptr)
            mSubMenuIcon->setVisible(state == 3);
        SetSelected(true);
        break;
    default:
        break;
    }
}

// --- mouse ---------------------------------------------------------------------------

void IMCBBrowserItem::mouseEnter(const juce::MouseEvent& e)
{
    if (mDeleteIcon != nullptr && MayDelete())
        mDeleteIcon->setVisible(true);
    if (mColumn != nullptr)
        mColumn->mouseEnter(e);
    Button::mouseEnter(e);
}

bool IMCBBrowserItem::ExitItem(const juce::MouseEvent& e)
{
    // JUCE also sends an exit when the pointer moves onto a child. Returning early keeps the icon
    // visible and the button's hover state untouched.
    if (mDeleteIcon != nullptr && mDeleteIcon->getBounds().contains(e.getMouseDownPosition().toInt()))
        return true;
    if (mDeleteIcon != nullptr)
        mDeleteIcon->setVisible(false);
    Button::mouseExit(e);
    return false;
}

void IMCBBrowserItem::mouseExit(const juce::MouseEvent& e)
{
    ExitItem(e);
}

void IMCBBrowserItem::mouseDown(const juce::MouseEvent& e)
{
    // The second press of a double click is dropped here and in mouseUp, so the browser gets one
    // OnItemClicked, from the first click, and then OnItemDoubleClicked.
    if (e.getNumberOfClicks() > 1)
        return;
    Button::mouseDown(e);
}

void IMCBBrowserItem::mouseUp(const juce::MouseEvent& e)
{
    // Bypasses Button::mouseUp; the toggle is set to on below rather than flipped, so clicking a
    // lit item leaves it lit.
    SmartComponent::mouseUp(e);
    if (e.getNumberOfClicks() > 1)
        return;
    SetToggleState(true);
    if (IMCBBrowser* browser = Browser())
        browser->OnItemClicked(ListIndex(), mRowIndex);
}

void IMCBBrowserItem::mouseDoubleClick(const juce::MouseEvent&)
{
    if (IMCBBrowser* browser = Browser())
        browser->OnItemDoubleClicked();
}

// --- the delete icon -------------------------------------------------------------------

void IMCBBrowserItem::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& e)
{
    // The null test matters when both pointers are null, as they would compare equal. A press that
    // turned into a drag does not count as a click.
    if (component != mDeleteIcon || mDeleteIcon == nullptr || e.mouseWasDraggedSinceMouseDown())
        return;
    if (IMCBBrowser* browser = Browser())
        browser->DeleteItemWithConfirmation(browser->FindNode(ListIndex(), mRowIndex));
}

void IMCBBrowserItem::onSmartComponentMouseEnter(SmartComponent* component, const juce::MouseEvent&)
{
    if (component != mDeleteIcon || mDeleteIcon == nullptr)
        return;
    // The pointer is on the child now, so the item's hover is held on by this flag until the icon
    // reports its exit.
    mForcedHover = true;
    if (RepaintsOnMouseActivity())
        repaint();
}

void IMCBBrowserItem::onSmartComponentMouseExit(SmartComponent* component, const juce::MouseEvent& e)
{
    if (component != mDeleteIcon || mDeleteIcon == nullptr)
        return;
    mForcedHover = false;
    if (RepaintsOnMouseActivity())
        repaint();
    // The pointer may leave the icon straight to outside the item, in which case JUCE sends the
    // item no exit of its own. The call is virtual, so a subclass's override runs too.
    mouseExit(e);
}

} // namespace Ondrel::JuceOndrelLib
