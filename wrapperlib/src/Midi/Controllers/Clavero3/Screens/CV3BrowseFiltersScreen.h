#pragma once

#include "Midi/Controllers/Clavero3/Screens/CV3ListView.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace Ondrel::JuceOndrelLib {
struct BrowsingDisplay;
}

namespace Ondrel::WrapperLib {

// The keyboard's filter list: the values of one filter category (types, one
// type's subtypes, instruments, genres, banks). The encoder moves the preset
// browser's filter cursor; the list follows what the browser shows.
class CV3BrowseFiltersScreen : public CV3ListView<std::monostate> {
public:
    enum Mode : int32_t { kTypes = 0, kSubtypes = 1, kInstruments = 2, kGenres = 3, kBanks = 4 };

    CV3BrowseFiltersScreen(const std::string& name, const OutputHWManager& manager);
    ~CV3BrowseFiltersScreen() override;

    void DisplayImpl() override;
    bool HandleHardwareEvent(HardwareEvent& event) override;
    // Rebuilds the list from the mode's category, the cursor kept on the same value.
    void UpdateScreenContent(bool display) override;
    // Clicks act through the encoder's handling.
    bool OnItemClicked(std::size_t index) override;

    // The cursor goes to the first entry of that text.
    void SetSelected(const std::string& name);
    // The browser shows a filter: its category text may change the mode.
    void SetFilteringModeFromString(const JuceOndrelLib::BrowsingDisplay& info);

    int32_t GetMode() const { return mMode; }
    const std::string& GetSelectedType() const { return mSelectedType; }
    bool HasItems() const { return mHasItems; }

private:
    std::vector<std::string> ValueNames() const;
    int ValueIndex(const std::string& name) const;
    std::string CursorText() const;
    void RememberCursorName();

    int32_t mMode = kTypes;
    std::string mSelectedType;
    const OutputHWManager& mManager;
    bool mHasItems = false;
};

} // namespace Ondrel::WrapperLib
