#pragma once

#include "Midi/Controllers/Clavero3/Screens/CV3Screen2L.h"

#include <memory>
#include <string>

namespace Ondrel::WrapperLib {

// The keyboard's preset browsing screen: the browsed preset's name and its
// instruments' icons; the encoder browses presets and its click loads (or,
// on a part's screen, validates the part's choice).
class CV3BrowsePresetsScreen : public CV3Screen2L {
public:
    static constexpr const char* kSplitShortcutText = "PRESS A KEY TO SET SPLIT POINT";

    CV3BrowsePresetsScreen(const std::string& name, const OutputHWManager& manager);
    ~CV3BrowsePresetsScreen() override;

    // Reads "is-hotswap-slot".
    static std::unique_ptr<CV3BrowsePresetsScreen> Create(const rapidxml::xml_node<char>& node, const std::string& name,
                                                          SysexShared& shared, const OutputHWManager& manager);

    bool HandleHardwareEvent(HardwareEvent& event) override;
    void UpdateScreenContent(bool display) override;
    // 0 none, 1 left, 2 right; anything else is none.
    void SetSelectedIcon(int code);

    bool IsHotswapSlot() const { return mHotswapSlot; }
    uint16_t GetSelectedIcon() const { return mSelectedIcon; }

private:
    void UpdatePresetLine();
    void UpdatePresetContent();

    bool mHotswapSlot = false;
};

} // namespace Ondrel::WrapperLib
