/*
 * Runs the state changes of a controller's screen tree and links its screens to the hardware
 * manager. A screen calls a slot by name, and the slot forwards to the manager or starts a state
 * change. PushState does the common part of a change: it records the history, lets the virtual
 * hooks build and show the screen, then emits StateChanged. UndoState walks the same history
 * backwards with mRestoring raised, so that a step back is not recorded as a new step. Display
 * bytes leave through SendSysex and a signal whose first listener writes them to the manager.
 */
#include "Midi/Controllers/MidiControllerBrowser.h"

#include "log/CLog.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "Midi/Controllers/HardwareEvent.h"
#include "Midi/OutputHWManager.h"
#include "PresetBrowser/controller/BrowsingDisplay.h"
#include "PresetBrowser/controller/IPresetBrowserPage.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetManager/PresetManager.h"
#include "VST3/controller/BaseController.h"

#include <array>
#include <sstream>

namespace Ondrel::WrapperLib {

using JuceOndrelLib::DeclarativeUI::NamedSignal;
namespace UI = JuceOndrelLib::DeclarativeUI;

namespace {

// Registration order of the named signals; the index of each name is its IntSignal or StringSignal.
struct NamedSignalEntry {
    const char* name;
    UI::SignalType type;
    // Counts within the enum that belongs to the type, so an int signal and a string signal can
    // share a number. For e_void_void it is not read, as that type has a single signal.
    int index;
};
// An entry's type and enum must agree: the constructor picks the array by type and then indexes it
// without a check.
constexpr NamedSignalEntry kNamedSignals[] = {
    {"StateChanged", UI::e_void_int, MidiControllerBrowser::kStateChanged},
    {"LikeChanged", UI::e_void_int, MidiControllerBrowser::kLikeChanged},
    {"ShowSlotControls", UI::e_void_int, MidiControllerBrowser::kShowSlotControls},
    {"ControlledSlotChanged", UI::e_void_int, MidiControllerBrowser::kControlledSlotChanged},
    {"ControlledSlotColorChanged", UI::e_void_string, MidiControllerBrowser::kControlledSlotColorChanged},
    {"HotswappedSlotChanged", UI::e_void_int, MidiControllerBrowser::kHotswappedSlotChanged},
    {"LoadedPresetName", UI::e_void_string, MidiControllerBrowser::kLoadedPresetName},
    {"IsCurrentPresetHighlighted", UI::e_void_int, MidiControllerBrowser::kIsCurrentPresetHighlighted},
    {"PresetMultiChanged", UI::e_void_int, MidiControllerBrowser::kPresetMultiChanged},
    {"LikedModeChanged", UI::e_void_int, MidiControllerBrowser::kLikedModeChanged},
    {"RefreshFilters", UI::e_void_void, 0},
    {"SetTextForAddOrReplaceSlot", UI::e_void_string, MidiControllerBrowser::kSetTextForAddOrReplaceSlot},
    {"SetTextAddPartButton", UI::e_void_string, MidiControllerBrowser::kSetTextAddPartButton},
};

// Raises a flag for its lifetime.
class FlagRaised {
public:
    // The destructor lowers the flag to false and does not restore an earlier value, so two of
    // these nested on one flag would leave it lowered after the inner one ends.
    explicit FlagRaised(bool& flag) : mFlag(flag) { mFlag = true; }
    ~FlagRaised() { mFlag = false; }
    FlagRaised(const FlagRaised&) = delete;
    FlagRaised& operator=(const FlagRaised&) = delete;

private:
    bool& mFlag;
};

// The multi instrument whose presets name their two parts' instruments.
constexpr int32_t kTwoPartInstrument = 60;

} // namespace

// The browser holds this through a unique_ptr to an incomplete type, so its destructor has to be
// defined after this struct, in this source file. The four plain boost signals are not registered
// by name; code reaches them through the Emit and Connect methods and SendSysex.
struct MidiControllerBrowser::SignalSet {
    std::array<NamedSignal<void(int)>, kIntSignalCount> ints;
    std::array<NamedSignal<void(const std::string&)>, kStringSignalCount> strings;
    NamedSignal<void()> refreshFilters;
    boost::signals2::signal<void(const std::vector<uint8_t>&)> sysexOut;
    boost::signals2::signal<void()> presetShown;
    boost::signals2::signal<void()> presetModified;
    boost::signals2::signal<void(const JuceOndrelLib::BrowsingDisplay&)> filterShown;
};

MidiControllerBrowser::MidiControllerBrowser(const std::string& title, OutputHWManager& manager)
    : SysexComponent(title), mManager(manager), mSignals(std::make_unique<SignalSet>())
{
    if (CSingleton<CLog>::GetInstance()->IsEnabled("controllers", CLog::kInfo)) {
        std::ostringstream address;
        address << static_cast<const void*>(this);
        OLOG("controllers", CLog::kInfo, "[OutputHWManager] inBrowser ", address.str());
    }
    // The manager receives the pointer while the derived part is not yet constructed, so GetState,
    // SetState and the other pure virtual methods must not be called through it until construction
    // is complete.
    mManager.SetControllerBrowser(this);
    // Registration hands out the addresses of the signals. They stay valid because the set is on
    // the heap and is not replaced while the browser lives.
    for (const NamedSignalEntry& entry : kNamedSignals) {
        if (entry.type == UI::e_void_int)
            RegisterSignal(entry.name, entry.type, &mSignals->ints[static_cast<size_t>(entry.index)]);
        else if (entry.type == UI::e_void_string)
            RegisterSignal(entry.name, entry.type, &mSignals->strings[static_cast<size_t>(entry.index)]);
        else
            RegisterSignal(entry.name, entry.type, &mSignals->refreshFilters);
    }
    RegisterNamedSlots();
    mSignals->sysexOut.connect([this](const std::vector<uint8_t>& bytes) { mManager.WriteHardwareDisplay(bytes); });
}

MidiControllerBrowser::~MidiControllerBrowser()
{
    // Comes first, while the signals and the members that the slots reach through this still
    // exist.
    EndSlotConnections();
    // A browser that goes leaves the manager no reference to it.
    if (mManager.GetControllerBrowser() == this)
        mManager.SetControllerBrowser(nullptr);
}

void MidiControllerBrowser::RegisterNamedSlots()
{
    RegisterSlot<void()>("UndoState", UI::e_void_void, [this] { UndoState(); });
    // History is recorded for a change made here because mRestoring is down, not because
    // fromHistory is false; PushState merely passes fromHistory on to BuildStateScreen.
    RegisterSlot<void(int)>("ChangeState", UI::e_void_int,
                            [this](int state) { SetState(static_cast<int64_t>(state), false); });
    RegisterSlot<void()>("SelectNextPreset", UI::e_void_void, [this] { mManager.PreviewBrowserEntryAndLoad(1, true); });
    RegisterSlot<void()>("SelectPreviousPreset", UI::e_void_void,
                         [this] { mManager.PreviewBrowserEntryAndLoad(-1, true); });
    RegisterSlot<void()>("OpenTypesFilter", UI::e_void_void,
                         [this] { mManager.SetFilterCategory(OutputHWManager::kFilterTypes); });
    RegisterSlot<void()>("OpenInstrumentsFilter", UI::e_void_void,
                         [this] { mManager.SetFilterCategory(OutputHWManager::kFilterInstruments); });
    RegisterSlot<void()>("OpenGenresFilter", UI::e_void_void,
                         [this] { mManager.SetFilterCategory(OutputHWManager::kFilterGenres); });
    RegisterSlot<void()>("OpenBanksFilter", UI::e_void_void,
                         [this] { mManager.SetFilterCategory(OutputHWManager::kFilterBanks); });
    RegisterSlot<void(int)>("SetLikedFilter", UI::e_void_int, [this](int on) { SetLikedFilter(on); });
    RegisterSlot<void()>("LikeHighlightedPreset", UI::e_void_void, [this] { LikeHighlightedPreset(); });
    RegisterSlot<void(int)>("SetControlledSlot", UI::e_void_int, [this](int slot) {
        mManager.IsBrowserReady();
        OnControlledSlotChanged(slot);
    });
    // SelectSlot and RemoveSlot are virtual, so a derived browser that overrides them also changes
    // what these two slots do.
    RegisterSlot<void(int)>("SetHotswappedSlot", UI::e_void_int, [this](int slot) { SelectSlot(slot); });
    RegisterSlot<void(int)>("RemoveInstrumentFromSlot", UI::e_void_int, [this](int slot) { RemoveSlot(slot); });
    RegisterSlot<void()>("ValidateHighlightedPreset", UI::e_void_void, [this] { mManager.ValidatePreset(false); });
}

void MidiControllerBrowser::OnControlledSlotChanged(int /*slot*/) {}

// Gives the same value for any slot unless a derived browser overrides it.
uint32_t MidiControllerBrowser::GetSlotColour(int /*slot*/) const
{
    return 0x00FFFFFF;
}

void MidiControllerBrowser::SelectSlot(int slot)
{
    mManager.SelectSlotFromHardware(slot);
}

void MidiControllerBrowser::RemoveSlot(int slot)
{
    mManager.RemoveSlotOnCurrentPreset(slot);
}

bool MidiControllerBrowser::HandleHardwareEvent(HardwareEvent& event)
{
    // Other kinds are refused with false, without asking the base class.
    if (event.kind != HardwareEvent::kSoftConnect)
        return false;
    // The state goes out before the forced redraw. The base version of this hook is empty, so a
    // re-send needs an override in the derived browser.
    ResendHardwareState(true);
    Display(true);
    return true;
}

void MidiControllerBrowser::SendSysex(std::vector<uint8_t>& message)
{
    mSignals->sysexOut(message);
}

void MidiControllerBrowser::PushState(int64_t from, int64_t to, bool fromHistory)
{
    if (from == to)
        return;
    // Reaching the root empties the history, since nothing lies behind it. For example, 0 to 3 to
    // 5 stores 0 and then 3; undoing from 5 takes 3 and leaves 0 for the next undo. While
    // restoring, the history stays as UndoState left it.
    if (!mRestoring) {
        if (to == 0)
            mStateHistory.clear();
        else
            mStateHistory.push_back(from);
    }
    {
        // Lowered even when a leave or enter effect throws, so later changes are not taken
        // for parts of this one.
        const FlagRaised changing(mChangingState);
        BuildStateScreen(from, to, fromHistory);
        ShowStateScreen(to);
    }
    // Emitted after the block has lowered mChangingState, so listeners see IsChangingState() as
    // false. The signal carries an int, so state numbers have to fit in one.
    Emit(kStateChanged, static_cast<int>(to));
}

bool MidiControllerBrowser::UndoState()
{
    if (GetState() != 0) {
        if (mStateHistory.empty())
            return false;
        const int64_t previous = mStateHistory.back();
        // The entry is copied and removed before SetState runs, so screens built during the change
        // already see the shortened history.
        mStateHistory.pop_back();
        const FlagRaised restoring(mRestoring);
        SetState(previous, true);
        return true;
    }
    // At the root there is no state to return to, so Back acts on the manager instead and counts
    // as handled in both cases.
    if (mManager.IsBrowsingElsewhere())
        mManager.DisplayCurrentPreset(false);
    else
        mManager.SendSoftConnect(false);
    return true;
}

void MidiControllerBrowser::UpdateAddPartButtonText()
{
    mManager.RequireBrowserController();
}

std::pair<int, int> MidiControllerBrowser::GetInstrumentIds() const
{
    if (!mManager.IsBrowsingElsewhere()) {
        BaseController* controller = mManager.GetController();
        PresetManager* presets = controller != nullptr ? controller->GetPresetManager() : nullptr;
        // Without a controller or a preset manager there is no current preset to read, and both
        // identifiers are 0.
        if (presets == nullptr)
            return {0, 0};
        const PresetDataId& current = presets->GetCurrentPreset().id;
        // A two-part preset is named by its parts: instrument 60 with parts 12 and 7 gives {12,
        // 7}, while a plain instrument 12 gives {12, 0}.
        if (current.instrumentId == kTwoPartInstrument)
            return {current.instrumentPart1, current.instrumentPart2};
        return {current.instrumentId, 0};
    }
    mManager.RequireBrowserController();
    const PresetDataId& held = mManager.GetHeldPreset().id;
    return {held.instrumentId == kTwoPartInstrument ? held.instrumentPart1 : held.instrumentId, held.instrumentPart2};
}

void MidiControllerBrowser::SetLikedFilter(int on)
{
    JuceOndrelLib::IPresetBrowserPage* page = mManager.RequireBrowserController().GetBrowserComponent();
    if (page == nullptr)
        return;
    // Any value of 1 or more opens the liked page; 0 and negative values open the explore page.
    // With no browser page present the call does nothing.
    if (on >= 1)
        page->OpenLikedPage();
    else
        page->OpenExplorePage();
}

void MidiControllerBrowser::LikeHighlightedPreset()
{
    if (!mManager.IsBrowsingElsewhere()) {
        mManager.RequireBrowserController().SetCurrentPresetFavorite(!mManager.GetHeldPreset().id.favorite);
        return;
    }
    if (BaseController* controller = mManager.GetController())
        controller->SetCurrentPresetLiked(true);
}

void MidiControllerBrowser::Emit(IntSignal signal, int value)
{
    // Slots run synchronously, before Emit returns. kIntSignalCount is the size of the array and
    // not a signal, so passing it would index past the end.
    mSignals->ints[static_cast<size_t>(signal)](value);
}

void MidiControllerBrowser::Emit(StringSignal signal, const std::string& value)
{
    mSignals->strings[static_cast<size_t>(signal)](value);
}

void MidiControllerBrowser::EmitRefreshFilters()
{
    mSignals->refreshFilters();
}

void MidiControllerBrowser::EmitPresetShown()
{
    mSignals->presetShown();
}

void MidiControllerBrowser::EmitPresetModified()
{
    mSignals->presetModified();
}

void MidiControllerBrowser::EmitFilterShown(const JuceOndrelLib::BrowsingDisplay& filter)
{
    mSignals->filterShown(filter);
}

// The connection is not handed back, here or in the Connect methods below, so a listener cannot be
// removed through them. Whatever it captures must remain valid for as long as the signal can be
// emitted. Listeners added here run after the manager's forwarder, which the constructor
// connected.
void MidiControllerBrowser::ConnectOutgoingBytes(BytesListener listener)
{
    mSignals->sysexOut.connect(std::move(listener));
}

void MidiControllerBrowser::ConnectPresetShown(std::function<void()> listener)
{
    mSignals->presetShown.connect(std::move(listener));
}

void MidiControllerBrowser::ConnectPresetModified(std::function<void()> listener)
{
    mSignals->presetModified.connect(std::move(listener));
}

void MidiControllerBrowser::ConnectFilterShown(std::function<void(const JuceOndrelLib::BrowsingDisplay&)> listener)
{
    mSignals->filterShown.connect(std::move(listener));
}

} // namespace Ondrel::WrapperLib
