/*
 * Builds a menu whose rows each carry an action on the keyboard's browser, titled with the current
 * preset's name in capitals. ResetListState rebuilds the rows for a one-part or two-part preset,
 * and runs on construction, on showing, and from SetIsMulti and UpdateScreenContent. The base list
 * turns a click's release into OnItemClicked, which runs the row's payload.
 */
#include "Midi/Controllers/Clavero3/Screens/CV3MoreMenu.h"

#include "log/CLog.h"
#include "Midi/Controllers/MidiControllerBrowser.h"
#include "Midi/OutputHWManager.h"
#include "PresetManager/PresetManager.h"
#include "VST3/controller/BaseController.h"

#include <cctype>

namespace Ondrel::WrapperLib {

namespace UI = JuceOndrelLib::DeclarativeUI;

CV3MoreMenu::CV3MoreMenu(const std::string& name, const OutputHWManager& manager, bool multi)
    : CV3ListView(name, "Edit preset", manager), mMulti(multi)
{
    RegisterSlot<void(int)>("SetIsMulti", UI::e_void_int, [this](int value) { SetIsMulti(value); });
    // The browser's signals live as long as the tree: its children go after them.
    mControllerBrowser->ConnectPresetShown([this] {
        if (IsEffectivelyShown())
            RefreshTitle();
    });
    ConnectShown([this] {
        mMulti = mControllerBrowser->GetManager().IsTwoPartPreset();
        ResetListState(mMulti);
        RefreshTitle();
    });
    ResetListState(multi);
}

CV3MoreMenu::~CV3MoreMenu()
{
    EndSlotConnections();
}

void CV3MoreMenu::SetIsMulti(int multi)
{
    if (!IsEffectivelyShown())
        return;
    mMulti = multi > 0;
    ResetListState(mMulti);
}

void CV3MoreMenu::UpdateScreenContent(bool /*display*/)
{
    ResetListState(mMulti);
}

void CV3MoreMenu::RefreshTitle()
{
    std::string title;
    const BaseController* controller = mControllerBrowser->GetManager().GetController();
    // Without a controller or preset manager the title stays empty.
    if (const PresetManager* presets = controller != nullptr ? controller->GetPresetManager() : nullptr)
        title = presets->GetCurrentPreset().id.name;
    // toupper is undefined for negative values other than EOF, hence the cast to unsigned char
    // first.
    for (char& c : title)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    mList.title = title;
    Display(false);
}

void CV3MoreMenu::ResetListState(bool multi)
{
    RefreshTitle();
    // Keeps AddItem from resending the window for every row.
    mList.enabled = false;
    ClearItems();
    MidiControllerBrowser& browser = *mControllerBrowser;
    // The wrapper reports true whatever the action does. The actions refer to the browser object
    // itself, so they outlive this call but not the browser.
    const auto entry = [this](const char* text, std::function<void()> action) {
        AddItem({text, std::nullopt}, [action = std::move(action)] {
            action();
            return true;
        });
    };
    entry("EDIT PRESET", [&browser] { browser.GoToEditingPreset(); });
    if (!multi) {
        entry("ADD PART 2", [&browser] { browser.SelectSlot(2); });
    } else {
        entry("REPLACE PARTS", [&browser] { browser.SelectSlot(1); });
        entry("REMOVE PART 2", [&browser] { browser.GoToRemovingPart2(); });
    }
    entry("KEYBOARD SETTINGS", [&browser] { browser.GoToKeyboardSettings(); });
    mList.enabled = true;
    if (mLoaded)
        Display(false);
}

bool CV3MoreMenu::OnItemClicked(std::size_t index)
{
    // AddItem and ClearItems keep payloads and rows the same length, so this check covers both; in
    // an empty list, index 0 is refused.
    if (index >= mPayloads.size())
        return false;
    OLOG("controllers", CLog::kInfo, "Selected element ", index, " => ", mList.items[index].text);
    return mPayloads[index]();
}

} // namespace Ondrel::WrapperLib
