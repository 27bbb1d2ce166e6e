#pragma once

#include "SoundStore/IPackGrid.h"
#include "widgets/filters/SmartFilledComponent.h"
#include "widgets/soundstore/PackTile.h"

#include <memory>
#include <string>

namespace Ondrel {
class IPresetManager;
}

namespace Ondrel::JuceOndrelLib {

class SoundStoreController;

// A grid of store pack tiles. The base builds one item per name of its pack
// list and handles selection and clicks; each tile shows its pack (from the
// store controller's pack map) through the tile template's drawables, see
// PackTile. The store controller binds the grid to one of its pack lists by
// the grid's name. Message thread only.
class PurchasablePacksFilter : public SmartFilledComponent, public IPackGrid {
public:
    PurchasablePacksFilter(const std::string& name, const SFilledComponentData& data, SoundStoreController& store);

    // The creator of "purchasablepacksfilter"; throws Ondrel::CException without a store controller
    // and on a bad "notification-color" or "preset-count-color-as-baseline".
    static std::unique_ptr<PurchasablePacksFilter> Create(const rapidxml::xml_node<char>* node,
                                                          const std::string& name, IPresetManager* presetManager,
                                                          DeclarativeUI::SShared& shared);

    // The base's item template, then the price and baseline colours from it.
    void UpdateAfterChildrenLoading() override;
    // Each placed tile gets the base's item update instead of the extra layout.
    void PlaceItemExtras(size_t index) override;
    void OnItemUpdated(EditableButton& item, const std::string& name, bool selected, bool matching) override;
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    virtual void OnItemMouseEnter(DeclarativeUI::SmartComponent& tile);
    virtual void OnItemMouseExit(DeclarativeUI::SmartComponent& tile);

    // "FilterBanks": the pack list's items are the store packs whose name holds the text.
    void FilterBanks(const std::string& text);

    // Cleared on the grids of the free packs: a free pack then shows no "Free".
    void SetFreeLabelShown(bool shown) override { mLook.freeLabelShown = shown; }
    bool IsFreeLabelShown() const { return mLook.freeLabelShown; }
    void SetNotificationColour(juce::Colour colour) { mLook.notificationColour = colour; }
    void SetCountInBaselineColour(bool on) { mLook.countInBaselineColour = on; }
    bool IsCountInBaselineColour() const { return mLook.countInBaselineColour; }
    // The look a tile is painted with (the grid's text and highlight colours as they are now).
    PackTileLook CurrentLook() const;
    SoundStoreController& GetStoreController() const { return mStore; }

private:
    SoundStoreController& mStore;
    PackTileLook mLook;
};

} // namespace Ondrel::JuceOndrelLib
