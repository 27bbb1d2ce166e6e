/*
 * Shows the browsed preset's name with its instruments' icons and, outside a hotswap slot, a
 * second line of browse text. The browser's signals drive the redraws: a newly shown preset
 * refreshes the whole content, a modification just the name line. Encoder events go to the
 * manager, and what the click does depends on the hotswap flag read in Create.
 */
#include "Midi/Controllers/Clavero3/Screens/CV3BrowsePresetsScreen.h"

#include "Midi/Controllers/HardwareEvent.h"
#include "Midi/Controllers/MidiControllerBrowser.h"
#include "Midi/Controllers/SysexShared.h"
#include "Midi/OutputHWManager.h"
#include "Utils/XMLTextAttributes.h"

#include <rapidxml/rapidxml.hpp>

namespace Ondrel::WrapperLib {

namespace UI = JuceOndrelLib::DeclarativeUI;

namespace {

// Without a line feed, find gives npos and substr returns the whole text; "A\nB" gives "A".
std::string BeforeLineFeed(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

} // namespace

CV3BrowsePresetsScreen::CV3BrowsePresetsScreen(const std::string& name, const OutputHWManager& manager)
    : CV3Screen2L(name, manager)
{
    RegisterSlot<void(int)>("SetSelectedIcon", UI::e_void_int, [this](int code) { SetSelectedIcon(code); });
    // The browser's signals live as long as the tree: its children go after them.
    mControllerBrowser->ConnectPresetShown([this] {
        UpdatePresetContent();
        Display(false);
    });
    mControllerBrowser->ConnectPresetModified([this] {
        UpdatePresetLine();
        Display(false);
    });
}

CV3BrowsePresetsScreen::~CV3BrowsePresetsScreen()
{
    EndSlotConnections();
}

std::unique_ptr<CV3BrowsePresetsScreen> CV3BrowsePresetsScreen::Create(const rapidxml::xml_node<char>& node,
                                                                       const std::string& name, SysexShared& shared,
                                                                       const OutputHWManager& manager)
{
    // The two-line attributes follow with the builder's reading of the tag.
    auto screen = std::make_unique<CV3BrowsePresetsScreen>(name, manager);
    // Without the attribute the flag keeps its default, false.
    if (const auto* attribute = node.first_attribute("is-hotswap-slot"))
        screen->mHotswapSlot = XMLUtils::ResolveConstantReference(
            std::string_view(attribute->value(), attribute->value_size()), "is-hotswap-slot",
            std::string_view(node.name(), node.name_size()), shared.mNumericConstants);
    return screen;
}

void CV3BrowsePresetsScreen::SetSelectedIcon(int code)
{
    mSelectedIcon = code >= 0 && code < 3 ? static_cast<uint16_t>(code) : 0;
    Display(false);
}

void CV3BrowsePresetsScreen::UpdateScreenContent(bool display)
{
    UpdatePresetContent();
    if (display)
        Display(false);
}

void CV3BrowsePresetsScreen::UpdatePresetLine()
{
    const OutputHWManager& manager = mControllerBrowser->GetManager();
    std::string line = manager.GetPresetDisplayName(manager.GetHeldPreset());
    // The star is left out while browsing elsewhere, even if the manager reports a modification.
    if (!manager.IsBrowsingElsewhere() && manager.IsModified())
        line += "*";
    mLine1.text = BeforeLineFeed(line);
}

void CV3BrowsePresetsScreen::UpdatePresetContent()
{
    UpdatePresetLine();
    const auto [first, second] = mControllerBrowser->GetInstrumentIds();
    mLeftIcon = CV3Format::IconFromInstrumentIndex(first);
    mRightIcon = CV3Format::IconFromInstrumentIndex(second);
    if (mHotswapSlot) {
        if (!mRightIcon)
            mRightIcon = mLeftIcon;
        return;
    }
    const OutputHWManager& manager = mControllerBrowser->GetManager();
    // The fallback serves only when the browse text is empty; the split prompt replaces either
    // one.
    const std::string& text = manager.GetBrowseText().empty() ? manager.GetBrowseFallbackText() : manager.GetBrowseText();
    mLine2.text = BeforeLineFeed(mSplitShortcut ? std::string(kSplitShortcutText) : text);
}

bool CV3BrowsePresetsScreen::HandleHardwareEvent(HardwareEvent& event)
{
    OutputHWManager& manager = mControllerBrowser->GetManager();
    if (event.kind == HardwareEvent::kEncoderTurn) {
        manager.PreviewBrowserEntryAndLoad(event.steps, false);
        return true;
    }
    if (event.kind != HardwareEvent::kEncoderClick)
        return false;
    // The click acts on release, but the press is also reported as handled. Outside a hotswap slot
    // it passes 0 steps and true, where a turn passes its steps and false.
    if (event.pressed == 0) {
        if (mHotswapSlot)
            manager.ValidatePreset(false);
        else
            manager.PreviewBrowserEntryAndLoad(0, true);
    }
    return true;
}

} // namespace Ondrel::WrapperLib
