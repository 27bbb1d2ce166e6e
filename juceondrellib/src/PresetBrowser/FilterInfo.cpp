/*
 * Gives each filter a callback chosen by its category, so that code holding a filter can trigger
 * it without knowing which controller it belongs to. The choice is made once, at construction.
 * Browser categories toggle the filter's name in their own controller, and store categories do
 * nothing.
 */
#include "PresetBrowser/FilterInfo.h"

#include "PresetBrowser/PresetBrowserController.h"
#include "PresetBrowser/SearchFilters.h"

#include <stdexcept>
#include <utility>

namespace Ondrel::JuceOndrelLib {
namespace {

using CategoryOf = SmartFilledController& (*)(PresetBrowserController&);

// A browser category's action: toggles the name, keeping the others.
FilterInfo::Callback ToggleIn(CategoryOf category)
{
    // Captures only a function pointer. The controller is looked up in the browser passed at each
    // call, so the callback holds no reference to a browser and does nothing when given null.
    return [category](const std::string& name, PresetBrowserController* browser, SoundStoreController*) {
        if (browser != nullptr)
            category(*browser).ToggleSelection(name, true, true, true);
    };
}

// TEMPORARY: the sound store does not exist in this product, so no store
// controller is ever given and its two actions have nothing to act on.
void StoreAction(const std::string& /*name*/, PresetBrowserController* /*browser*/, SoundStoreController* /*store*/) {}

// The lambdas below capture nothing, which lets them convert to the plain function pointer
// CategoryOf. Their explicit return type turns each specific controller into the common base
// reference that ToggleIn works on.
FilterInfo::Callback CallbackOf(int64_t category)
{
    switch (category) {
    case SearchFilters::Instrument:
        return ToggleIn([](PresetBrowserController& b) -> SmartFilledController& { return b.GetVariationsController(); });
    case SearchFilters::Type:
        return ToggleIn([](PresetBrowserController& b) -> SmartFilledController& { return b.GetTypesController(); });
    case SearchFilters::Subtype:
        return ToggleIn([](PresetBrowserController& b) -> SmartFilledController& { return b.GetSubtypesController(); });
    // Style filters are held by the characteristics controller.
    case SearchFilters::Style:
        return ToggleIn(
            [](PresetBrowserController& b) -> SmartFilledController& { return b.GetCharacteristicsController(); });
    case SearchFilters::Bank:
        return ToggleIn([](PresetBrowserController& b) -> SmartFilledController& { return b.GetPacksController(); });
    case SearchFilters::StoreBank:
    case SearchFilters::StorePreset:
        return StoreAction;
    case SearchFilters::Designer:
        return ToggleIn([](PresetBrowserController& b) -> SmartFilledController& { return b.GetDesignersController(); });
    case SearchFilters::Artist:
        return ToggleIn([](PresetBrowserController& b) -> SmartFilledController& { return b.GetArtistsController(); });
    default:
        // Thrown while the constructor initialises its members, so a FilterInfo with an unlisted
        // category never comes to exist.
        throw std::runtime_error("Filter callback not found");
    }
}

} // namespace

// The callback is picked from the category argument, not from mCategory, so it does not depend on
// the order in which the members are initialised.
FilterInfo::FilterInfo(int64_t category, std::string name, PresetBrowserController* browser,
                       SoundStoreController* store)
    : mCategory(category), mName(std::move(name)), mCallback(CallbackOf(category)), mBrowserController(browser),
      mStoreController(store)
{
}

} // namespace Ondrel::JuceOndrelLib
