/*
 * Maps a filter category to the action that runs when its chip or proposal is invoked. The
 * constructor picks the action once through CallbackOf, and Invoke later passes it the stored name
 * and controllers. Browser categories toggle the name in one of the browser's filter controllers,
 * while the two store categories open a pack page. The controllers are plain pointers that are not
 * owned, and an action does nothing when one it needs is null.
 */
#include "FilterInfo.h"

#include "PresetBrowser/database/connection/Database.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "SearchFilters.h"
#include "SoundStore/SoundStore.h"
#include "SoundStore/SoundStoreController.h"

#include <stdexcept>
#include <utility>

namespace Ondrel::JuceOndrelLib {
namespace {

using CategoryOf = SmartFilledController& (*)(PresetBrowserController&);

// A browser category's action: toggles the name, keeping the others.
FilterInfo::Callback ToggleIn(CategoryOf category)
{
    // Captures only the function that picks the filter controller; the controller itself is
    // fetched from the browser at each call.
    return [category](const std::string& name, PresetBrowserController* browser, SoundStoreController*) {
        if (browser != nullptr)
            category(*browser).ToggleSelection(name, true, true, true);
    };
}

// A store pack chip: the store shows that pack.
void ShowStorePack(const std::string& name, PresetBrowserController* /*browser*/, SoundStoreController* store)
{
    if (store != nullptr)
        store->OpenPackPage(name);
}

// A store preset chip: the store shows the pack that holds a preset of that name (the last
// one the database lists), and its page selects the preset.
void ShowStorePresetPack(const std::string& name, PresetBrowserController* browser, SoundStoreController* store)
{
    if (browser == nullptr || store == nullptr)
        return;
    std::string pack;
    browser->GetModel().GetDatabase().execute(
        "SELECT pp.name FROM Purchasable_Packs pp INNER JOIN Purchasable_Packs_Presets ppp WHERE ppp.name = ? AND "
        "pp.product_id = ppp.product_id",
        {name}, Database::RowToText, &pack);
    // No matching pack leaves the text empty, and the store then stays on its present page.
    if (pack.empty())
        return;
    store->OpenPackPage(pack);
    // The cast gives null when the store's component is not a SoundStore; the pack page is then
    // requested without selecting a preset.
    if (auto* page = dynamic_cast<SoundStore*>(store->GetSoundStore()))
        page->SelectPresetByName(name);
}

FilterInfo::Callback CallbackOf(int64_t category)
{
    switch (category) {
    case SearchFilters::Instrument:
        // The return type must be spelled out: a deduced one would drop the reference, and the
        // lambda would no longer convert to CategoryOf.
        return ToggleIn([](PresetBrowserController& b) -> SmartFilledController& { return b.GetVariationsController(); });
    case SearchFilters::Type:
        return ToggleIn([](PresetBrowserController& b) -> SmartFilledController& { return b.GetTypesController(); });
    case SearchFilters::Subtype:
        return ToggleIn([](PresetBrowserController& b) -> SmartFilledController& { return b.GetSubtypesController(); });
    case SearchFilters::Style:
        return ToggleIn(
            [](PresetBrowserController& b) -> SmartFilledController& { return b.GetCharacteristicsController(); });
    case SearchFilters::Bank:
        return ToggleIn([](PresetBrowserController& b) -> SmartFilledController& { return b.GetPacksController(); });
    case SearchFilters::StoreBank:
        return ShowStorePack;
    case SearchFilters::StorePreset:
        return ShowStorePresetPack;
    case SearchFilters::Designer:
        return ToggleIn([](PresetBrowserController& b) -> SmartFilledController& { return b.GetDesignersController(); });
    case SearchFilters::Artist:
        return ToggleIn([](PresetBrowserController& b) -> SmartFilledController& { return b.GetArtistsController(); });
    default:
        // This runs while the members are initialised, so an unknown category leaves no FilterInfo
        // behind, rather than one with an empty callback.
        throw std::runtime_error("Filter callback not found");
    }
}

} // namespace

FilterInfo::FilterInfo(int64_t category, std::string name, PresetBrowserController* browser,
                       SoundStoreController* store)
    : mCategory(category), mName(std::move(name)), mCallback(CallbackOf(category)), mBrowserController(browser),
      mStoreController(store)
{
}

} // namespace Ondrel::JuceOndrelLib
