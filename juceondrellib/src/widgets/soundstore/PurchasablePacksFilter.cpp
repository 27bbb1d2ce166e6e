/*
 * Shows store packs as a grid of tiles, leaving the items themselves to the base class and the
 * painting to PackTile. Create reads the attributes, insists on a store controller and registers
 * the filter slot. After loading, the price and baseline colours are taken from the item template
 * into mLook; CurrentLook completes them with the grid's present text colours for each tile
 * update. Hovering a tile only switches its play mark, and filtering hands a new query to the
 * list's controller.
 */
#include "widgets/soundstore/PurchasablePacksFilter.h"

#include "colours/AColour.h"
#include "log/CException.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalType.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Preset/manager/IPresetManager.h"
#include "PresetBrowser/filters/SmartFilledController.h"
#include "PresetBrowser/database/connection/SqlStatement.h"
#include "SoundStore/SoundStoreController.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "widgets/controls/EditableButton.h"

#include <rapidxml/rapidxml.hpp>

#include <functional>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::SmartComponent;

namespace {

const ADrawable* FindTemplatePart(const std::vector<std::unique_ptr<IDrawable>>& drawables, const std::string& title)
{
    // The first drawable with the title decides: if it is not an ADrawable the result is null, and
    // later ones are not tried.
    for (const auto& drawable : drawables)
        if (drawable != nullptr && drawable->GetTitle() == title)
            return dynamic_cast<const ADrawable*>(drawable.get());
    return nullptr;
}

} // namespace

PurchasablePacksFilter::PurchasablePacksFilter(const std::string& name, const SFilledComponentData& data,
                                               SoundStoreController& store)
    : SmartFilledComponent(name, data), mStore(store)
{
    // Old prices and their line are transparent until UpdateAfterChildrenLoading has found the
    // real colour.
    mLook.priceColour = juce::Colour(0x00000000u);
}

std::unique_ptr<PurchasablePacksFilter> PurchasablePacksFilter::Create(const rapidxml::xml_node<char>* node,
                                                                       const std::string& name,
                                                                       IPresetManager* presetManager,
                                                                       DeclarativeUI::SShared& shared)
{
    const auto* style = DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const SFilledComponentData data = ParseSimpleFilledComponentAttributes(node, shared);
    auto* store = presetManager == nullptr
                      ? nullptr
                      : dynamic_cast<SoundStoreController*>(presetManager->FindPresetBrowserController());
    if (store == nullptr)
        throw CException("Can't use PurchasablePacksFilter if there's no SoundStoreController !", __FILE__, __LINE__);
    // Without the attribute this is transparent black, so the mark of a new pack stays invisible.
    const juce::Colour notification =
        AColour::GetOptionalColourAttribute("notification-color", node, style, shared).value_or(juce::Colour());
    bool countInBaseline = false;
    if (const auto* attribute = XMLUtils::GetAttribute("preset-count-color-as-baseline", node, style))
        countInBaseline = XMLUtils::ReadBoolAttribute(attribute, name, shared);
    auto grid = std::make_unique<PurchasablePacksFilter>(name, data, *store);
    // The slot captures the raw pointer because std::function needs a copyable callable, which a
    // captured unique_ptr would prevent. The slot is registered on the very grid it points to.
    grid->RegisterSlot("FilterBanks", DeclarativeUI::e_void_string,
                       std::function<void(const std::string&)>(
                           [grid = grid.get()](const std::string& text) { grid->FilterBanks(text); }));
    grid->SetNotificationColour(notification);
    grid->SetCountInBaselineColour(countInBaseline);
    return grid;
}

void PurchasablePacksFilter::UpdateAfterChildrenLoading()
{
    // The base has to run first, as it provides the item template searched below. The colours come
    // from the template and not from the tiles, whose parts PackTile recolours on each update.
    SmartFilledComponent::UpdateAfterChildrenLoading();
    mLook.priceColour = Text().GetColour();
    if (const ADrawable* price = FindTemplatePart(GetItemTemplate(), PackTile::kPrice1))
        mLook.priceColour = price->Text().GetColour();
    if (const ADrawable* baseline = FindTemplatePart(GetItemTemplate(), PackTile::kBaseline))
        mLook.baselineColour = baseline->Text().GetColour();
}

PackTileLook PurchasablePacksFilter::CurrentLook() const
{
    PackTileLook look = mLook;
    look.textColour = Text().GetColour();
    // With no active colour set, a selected tile falls back to the plain text colour. Its baseline
    // still changes, from the baseline colour to the text colour.
    look.highlightColour = mData.mTextColourActive == kUnsetColour ? look.textColour : mData.mTextColourActive;
    return look;
}

void PurchasablePacksFilter::PlaceItemExtras(size_t index)
{
    UpdateItem(index);
}

void PurchasablePacksFilter::OnItemUpdated(EditableButton& item, const std::string& name, bool selected,
                                           bool /*matching*/)
{
    // The item's name is the key to its pack record. The PackTile is a temporary that only refers
    // to the button, so nothing has to be kept per tile.
    PackTile(item).Update(mStore.GetPresetPackShortInfo(name), selected, CurrentLook());
}

void PurchasablePacksFilter::onSmartComponentMouseEnter(SmartComponent* component, const juce::MouseEvent& e)
{
    SmartFilledComponent::onSmartComponentMouseEnter(component, e);
    // Components that are not item buttons get the base's handling only, since PackTile is meant
    // for tiles.
    if (component != nullptr && IsItemButton(component))
        OnItemMouseEnter(*component);
}

void PurchasablePacksFilter::onSmartComponentMouseExit(SmartComponent* component, const juce::MouseEvent& e)
{
    SmartFilledComponent::onSmartComponentMouseExit(component, e);
    if (component != nullptr && IsItemButton(component))
        OnItemMouseExit(*component);
}

void PurchasablePacksFilter::OnItemMouseEnter(SmartComponent& tile)
{
    PackTile(tile).SetPlayShown(true);
}

void PurchasablePacksFilter::OnItemMouseExit(SmartComponent& tile)
{
    PackTile(tile).SetPlayShown(false);
}

void PurchasablePacksFilter::FilterBanks(const std::string& text)
{
    // Without a controller there is no list to refill, and only the repaint below happens.
    if (mController != nullptr) {
        SqlStatement query("SELECT name FROM Purchasable_Packs WHERE name LIKE ");
        // The text "jazz" becomes the pattern "%jazz%", which finds it anywhere in a name. An
        // empty text becomes "%%", which matches every name that is not null and so brings back
        // the full list, highest product id first.
        query.Bind("%" + text + "%");
        query += " ORDER BY product_id DESC";
        mController->UpdateItems(query, true);
    }
    repaint();
}

} // namespace Ondrel::JuceOndrelLib
