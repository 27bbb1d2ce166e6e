// What the multi loader's clicks, menus, popups and slots do to the edited
// multi preset: loading into a group, moving a voice to another group,
// stepping through presets and groups, renaming, resetting and saving a voice.
#include "widgets/presets/PresetMultiLoaderComponent.h"

#include "log/CLog.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "Preset/data/IPresetParamWrapper.h"
#include "Preset/data/PresetLoadingMark.h"
#include "Preset/data/PresetData.h"
#include "PresetBrowser/toolbar/PresetSavePopup.h"
#include "Undo/IUndoSystem.h"
#include "Undo/UndoTransactionGuard.h"
#include "dialogs/MessagePopup.h"
#include "widgets/buttons/Button.h"
#include "Utils/PopupMenuRunner.h"
#include "widgets/presets/PresetLoaderComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cctype>
#include <exception>
#include <optional>
#include <stdexcept>

namespace Ondrel::JuceOndrelLib {
namespace {

// Given to the record in OnPresetSaved only while a voice of a part other than 0 is converted; the
// record's id is replaced straight afterwards.
constexpr int kOwnInstrumentId = 5;
constexpr int kInformationPopup = 6;

// The name without a trailing " (<digits>)" that a move into an empty group appended.
std::string WithoutGroupSuffix(const std::string& name)
{
    // Four characters is the shortest possible suffix, as in " (1)", so anything shorter is
    // returned unchanged.
    if (name.size() < 4 || name.back() != ')')
        return name;
    // `open` starts at the closing bracket and walks back over the digits. For "Lead (12)" it goes
    // from 8 to 6, the first digit, and the cut at 6 - 2 leaves "Lead".
    size_t open = name.size() - 1;
    while (open > 0 && std::isdigit(static_cast<unsigned char>(name[open - 1])) != 0)
        --open;
    // An unmoved `open` means there were no digits, as in "Lead ()". The test for less than 2 must
    // come before the two look-backs, which would otherwise index before the start of the string.
    if (open == name.size() - 1 || open < 2 || name[open - 1] != '(' || name[open - 2] != ' ')
        return name;
    return name.substr(0, open - 2);
}

// The part number of a multi preset's last part item in a menu of that instrument filter.
int LastPartOf(int instrumentFilter)
{
    const int parts = PresetPopupMenu::PartCount(instrumentFilter);
    // Parts count from 0, so 4 parts give 3; a filter without parts gives -1.
    return parts > 0 ? parts - 1 : -1;
}

// Calls `action` only while the widget lives (an undo step may outlive it).
template <typename Action>
std::function<bool()> WhileAlive(const std::shared_ptr<bool>& alive, Action action)
{
    // The stored function keeps only a weak reference, so a step held by the undo system does not
    // prolong the flag's life. The action captures a raw `this`, hence both tests, for an expired
    // flag and for a false one, before it runs.
    return [weak = std::weak_ptr<bool>(alive), action]() {
        const auto living = weak.lock();
        if (!living || !*living)
            return false;
        action();
        return true;
    };
}

} // namespace

void PresetMultiLoaderComponent::onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                                         const juce::MouseEvent&)
{
    // A failing action (no browser controller for the menu) ends here, logged.
    try {
        for (const Voice& voice : mVoices) {
            const int v = voice.index;
            // The enable button's own toggle state is read in ChangeCurrentGroup. Direction 0
            // keeps the current group while it still has an enabled entry and moves on only when
            // it has none.
            if (component == voice.single)
                return ChangeCurrentGroup(0);
            if (component == voice.groupSelector)
                return ShowGroupMenu(v);
            if (component == voice.previous)
                return StepPreset(v, -1);
            if (component == voice.next)
                return StepPreset(v, 1);
            if (component == voice.save) {
                // Remembered because OnPresetSaved receives only the saved identity and has to
                // look up here which voice was meant.
                mSavingVoice = v;
                if (mSavePopup != nullptr) {
                    mSavePopup->PrepareForPart(GetVoicePresetId(v), this, v + 1);
                    mSavePopup->Open();
                }
                return;
            }
            if (component == voice.reset)
                return AskForReset(v);
        }
    } catch (const std::exception& error) {
        OLOG("gui", CLog::kError, "PresetMultiLoaderComponent ", getName().toStdString(), ": ", error.what());
    }
}

void PresetMultiLoaderComponent::ShowGroupMenu(int voice)
{
    if (voice < 0 || static_cast<size_t>(voice) >= mVoices.size())
        return;
    // One entry per group, in group order; an entry whose index is -1 stands for a group without a
    // voice.
    const std::vector<Voice> table = BuildGroupTable();
    juce::PopupMenu menu;
    menu.addSectionHeader("Assign To");
    int firstEmpty = -1;
    for (size_t j = 0; j < table.size(); ++j) {
        const int group = static_cast<int>(j);
        // Menu ids are the group plus one because JUCE reports a dismissed menu as 0. Group 2 is
        // listed as "G3: ..." with id 3, and the callback subtracts one to get 2 back.
        if (table[j].index != -1)
            menu.addItem(group + 1, "G" + std::to_string(group + 1) + ": " + table[j].preset.name);
        else if (firstEmpty == -1)
            firstEmpty = group;
    }
    menu.addSeparator();
    // Every group in use: id 0, which answers like a dismissal.
    menu.addItem(firstEmpty + 1, "Create New group");
    juce::PopupMenu::Options options;
    if (DeclarativeUI::SmartComponent* selector = mVoices[static_cast<size_t>(voice)].groupSelector)
        options = options.withTargetComponent(selector);
    std::weak_ptr<bool> alive = mAlive;
    PopupMenuRunner::Show(menu, options, [this, alive, voice](int chosen) {
        const auto living = alive.lock();
        // A dismissal assigns nothing (and leaves no undo step).
        if (living && *living && chosen > 0)
            AssignGroupId(voice, chosen - 1);
    });
}

void PresetMultiLoaderComponent::AssignGroupId(int voice, int group)
{
    if (voice < 0 || static_cast<size_t>(voice) >= mVoices.size())
        return;
    Voice& moved = mVoices[static_cast<size_t>(voice)];
    // Read before the group changes, since the undo action needs it. The step's text counts from
    // 1: voice 0 going from group 0 to 2 reads "Assign Voice 1 to Group : 1 --> 3".
    const int old = moved.group;
    if (IUndoSystem* undo = mPresetManager.GetUndoSystem())
        undo->AddChange(WhileAlive(mAlive, [this, voice, group] { AssignGroupId(voice, group); }),
                        WhileAlive(mAlive, [this, voice, old] { AssignGroupId(voice, old); }),
                        "Assign Voice " + std::to_string(voice + 1) + " to Group : " + std::to_string(old + 1) +
                            " --> " + std::to_string(group + 1));
    // Built before `moved.group` changes, so the target's entry describes that group as it was
    // before this voice joined. Built later, an empty target could show the moved voice itself as
    // its occupant.
    const std::vector<Voice> table = BuildGroupTable();
    if (group < 0 || static_cast<size_t>(group) >= table.size())
        return;
    moved.group = group;
    ShowGroupNumber(moved);
    const Voice& entry = table[static_cast<size_t>(group)];
    const int source = entry.index;
    // The target group already has a voice, so the moved voice takes over that voice's preset
    // identity first and then its parameters, and needs no new name.
    if (source != -1) {
        OLOG("gui", CLog::kNotice, "Copy voice ", source, " to ", voice, " onto group ", entry.group);
        moved.preset = mVoices[static_cast<size_t>(source)].preset;
        moved.loader->SetPreset({moved.preset, 0}, false);
        StoreVoicePresetsInManager();
        SendSingleStateChanged();
        const int part = mPresetManager.GetCurrentPartIndex();
        // A named local, so the mark stays in place until the return and covers the whole
        // parameter copy.
        const PresetLoadingMark loading(mPresetManager, part);
        mPresetManager.CheckPresetParamWrapper();
        IPresetParamWrapper& wrapper = *mPresetManager.GetPresetParamWrapper();
        wrapper.SelectContextPartCopy();
        ApplyPresetPartToSlot(mPresetManager, wrapper, source, voice, part, 0);
        return;
    }
    // Groups follow names: a voice moved into an empty group needs a name of its own.
    const bool shared = std::any_of(mVoices.begin(), mVoices.end(), [&moved, group](const Voice& other) {
        return &other != &moved && other.preset.name == moved.preset.name && other.group != group;
    });
    if (!shared)
        return;
    // "Lead" moved to empty group 2 becomes "Lead (2)", and moved on to empty group 3 it becomes
    // "Lead (3)", not "Lead (2) (3)". The flag limits the stripping to voices suffixed here, so a
    // preset that was really called "Pad (4)" keeps its full name as the base.
    const std::string base = moved.nameSuffixed ? WithoutGroupSuffix(moved.preset.name) : moved.preset.name;
    moved.nameSuffixed = true;
    moved.preset.name = base + " (" + std::to_string(group) + ")";
    OLOG("gui", CLog::kNotice, "Update Preset Name on voice ", moved.index, " to ", moved.preset.name);
    moved.loader->SetPreset({moved.preset, 0}, false);
    StoreVoicePresetsInManager();
}

// Moves the current group to the next enabled one, forwards for a positive direction and backwards
// for a negative one. Zero only checks that the current group is still enabled and falls back to a
// forward step if it is not.
void PresetMultiLoaderComponent::ChangeCurrentGroup(int direction)
{
    const std::vector<Voice> table = BuildGroupTable();
    // An entry with group -1 is never eligible, and one without an enable button counts as
    // enabled.
    const auto enabled = [](const Voice& entry) {
        return entry.group != -1 && (entry.single == nullptr || entry.single->GetToggleState());
    };
    const int count = static_cast<int>(table.size());
    const auto at = [&table](int i) -> const Voice& { return table[static_cast<size_t>(i)]; };
    if (direction == 0) {
        for (const Voice& entry : table)
            if (enabled(entry) && entry.group == mCurrentGroup)
                return SendSingleStateChanged();
        OLOG("gui", CLog::kNotice,
             "PresetMultiLoaderComponent : No enabled voice with current group id - we have to change the active one's");
        direction = 1;
    }
    const bool forward = direction > 0;
    // Position of the current group in the table, or -1 when no entry carries it.
    int start = -1;
    for (int i = 0; i < count; ++i) {
        const int j = forward ? i : count - 1 - i;
        if (at(j).group == mCurrentGroup) {
            start = j;
            break;
        }
    }
    // With no entry to start from, the first enabled one seen in the direction of travel is taken:
    // the lowest going forwards, the highest going backwards.
    if (start == -1) {
        for (int i = 0; i < count; ++i) {
            const int j = forward ? i : count - 1 - i;
            if (enabled(at(j))) {
                mCurrentGroup = at(j).group;
                return SendSingleStateChanged();
            }
        }
        OLOG("gui", CLog::kNotice, "PresetMultiLoaderComponent : No free group - dont change the active one's");
        return;
    }
    // From the current entry on to the end, then round from the other end back to it.
    for (int step = 0; step < count; ++step) {
        // The remainder of a negative number is negative in C++, hence the added count. With 4
        // entries, start 0 and one step back, -1 becomes 3.
        const int j = ((forward ? start + step : start - step) % count + count) % count;
        // The starting group is skipped, so when no other group is enabled the current one stays,
        // and the state is still sent below.
        if (enabled(at(j)) && at(j).group != at(start).group) {
            mCurrentGroup = at(j).group;
            break;
        }
    }
    SendSingleStateChanged();
}

void PresetMultiLoaderComponent::StepPreset(int voice, int direction)
{
    if (voice < 0 || static_cast<size_t>(voice) >= mVoices.size())
        return;
    PresetLoaderComponent& loader = *mVoices[static_cast<size_t>(voice)].loader;
    PresetPopupMenu& menu = loader.GetPopupMenu();
    // An empty item list gets one chance to be filled by this call; if it is still empty there is
    // nothing to step through.
    if (menu.mItems.empty())
        menu.ShowPopupMenu(PresetPopupMenu::kPackMenu, false);
    if (menu.mItems.empty())
        return;
    // A multi preset can be listed once per part. Stepping back starts from its part 0 and
    // stepping forward from its last part, so that the step leaves the preset instead of landing
    // on another of its own parts.
    const bool partOfMulti = menu.GetLoadMode() == 0 && menu.mSelectedPreset.mode == 1;
    const int part = direction < 0 ? 0 : LastPartOf(menu.mInstrumentFilter);
    const auto found = std::find_if(menu.mItems.begin(), menu.mItems.end(), [&](const PresetPopupMenu::Item& item) {
        return item.preset == menu.mSelectedPreset && (!partOfMulti || item.part == part);
    });
    if (found == menu.mItems.end())
        return;
    const size_t position = static_cast<size_t>(found - menu.mItems.begin());
    // Stepping stops at either end of the list and does not wrap round.
    if (direction < 0 ? position == 0 : position + 1 == menu.mItems.size())
        return;
    // A copy, not a reference, so it stays valid whatever the calls below do to the item list.
    const PresetPopupMenu::Item taken = menu.mItems[direction < 0 ? position - 1 : position + 1];
    // LoadPresetIntoGroup reads the preset and the part back from the menu, so both must be set
    // before it runs. Part 0 also gets a multi preset past its refusal of whole multis.
    menu.mSelectedPreset = taken.preset;
    menu.mSelectedPart = 0;
    loader.SetPreset(taken, false);
    LoadPresetIntoGroup(loader.getName().toStdString());
}

void PresetMultiLoaderComponent::LoadPresetIntoGroup(const std::string& loaderName)
{
    // The loader is found by its component name, so the names have to be unique among the voices;
    // the first match wins.
    const auto voice = std::find_if(mVoices.begin(), mVoices.end(), [&loaderName](const Voice& candidate) {
        return candidate.loader->getName().toStdString() == loaderName;
    });
    if (voice == mVoices.end())
        return;
    const int group = voice->group;
    const PresetPopupMenu& menu = voice->loader->GetPopupMenu();
    const PresetDataId picked = menu.mSelectedPreset;
    const int sourceChild = menu.mSelectedPart;
    // Mode 1 with child -1 means the whole multi was picked, which cannot fit into one voice. A
    // single child of it can be loaded.
    if (picked.mode == 1 && sourceChild == -1) {
        OLOG("gui", CLog::kError, "Cannot copy a complete multi into a part of a multi");
        return;
    }
    // Being declared at function level, the guard lives until the end, so the loads of all members
    // and the final store fall into one undo step. If a transaction is already open, the changes
    // join that one.
    std::optional<UndoTransactionGuard> transaction;
    IUndoSystem* undo = mPresetManager.GetUndoSystem();
    if (undo != nullptr && !undo->IsTransactionOpen())
        transaction.emplace(undo, "Group " + std::to_string(group + 1) + " Load : " + picked.name, true, false);
    // The pick goes to each voice sharing the group. With voices in groups 0, 1, 1, 2, a load from
    // voice 1 also fills voice 2.
    for (Voice& member : mVoices) {
        if (member.group != group)
            continue;
        mPresetManager.LoadSingleIntoPartChild(picked, sourceChild, member.index);
        member.loader->SetPreset({picked, 0}, false);
        member.preset = picked;
    }
    StoreVoicePresetsInManager();
    SendSingleStateChanged();
}

void PresetMultiLoaderComponent::AskForReset(int voice)
{
    // When this is reached from a click, the exception ends in the handler of
    // onSmartComponentClicked and is logged there.
    if (mMessagePopup == nullptr)
        throw std::runtime_error(
            "PresetMultiLoaderComponent: MessagePopup not found. (Required if you have Reset buttons)");
    MessagePopup& popup = *mMessagePopup;
    popup.SetPopupType(kInformationPopup);
    if (DeclarativeUI::SmartComponent* title = popup.GetTitleComponent())
        title->SetText("Reset");
    popup.SetMessage("Are you sure you want to reset this " + mSingleType + "?");
    // The button is pressed after this method has returned, so the action goes through WhileAlive
    // and ResetVoice checks the voice index again.
    popup.SetButton(0, "Reset", WhileAlive(mAlive, [this, voice] { ResetVoice(voice); }), true, true);
    popup.SetButton(1, "Cancel", [] { return true; }, true, true);
    popup.Open();
}

// Resets by loading the configured factory preset if one is named, otherwise by setting the
// voice's parameters to their defaults. Both ways end in the reset signal, the store and the state
// change.
bool PresetMultiLoaderComponent::ResetVoice(int voice)
{
    if (voice < 0 || static_cast<size_t>(voice) >= mVoices.size())
        return true;
    Voice& reset = mVoices[static_cast<size_t>(voice)];
    // StepPreset starts from this selection and LoadPresetIntoGroup loads it, so the old preset
    // must not remain there.
    reset.loader->GetPopupMenu().mSelectedPreset = PresetDataId();
    if (reset.loader->GetDisplayPresetName())
        reset.loader->SetText("");
    reset.loader->RepaintWholePaintingArea();
    if (!mResetPresetName.empty()) {
        PresetDataId factory;
        factory.name = mResetPresetName;
        factory.bank = "Factory";
        factory.soundDesigner.clear();
        factory.mode = 0;
        // The factory preset of that name: only a factory identity finds its file.
        factory.isFactory = true;
        // The instrument is taken over from the voice's present preset, so the lookup stays within
        // that instrument.
        factory.instrumentId = reset.preset.instrumentId;
        mPresetManager.LoadSingleIntoPartChild(factory, 0, voice);
        const std::vector<PresetDataId>& list = VoiceList();
        // The identity is read back from the voice list after the load, not copied from `factory`;
        // a list too short for this voice leaves the loader as it is.
        if (static_cast<size_t>(voice) < list.size()) {
            reset.preset = list[static_cast<size_t>(voice)];
            reset.loader->SetPreset({reset.preset, 0}, false);
        }
    } else {
        const int part = mPresetManager.GetCurrentPartIndex();
        const PresetLoadingMark loading(mPresetManager, part);
        mPresetManager.CheckPresetParamWrapper();
        IPresetParamWrapper& wrapper = *mPresetManager.GetPresetParamWrapper();
        wrapper.SelectContextPartCopy();
        // A key absent from the record sets the parameter back to its default.
        const PresetData empty;
        for (const unsigned id : wrapper.FilterParamIds(voice, part, 0))
            wrapper.ApplyDeferredParameter(empty, id, 0);
    }
    (*mResetSignal)(voice);
    StoreVoicePresetsInManager();
    SendSingleStateChanged();
    return true;
}

// Turns the voice noted at the save click into a single preset of its own, writes it under the
// saved identity and loads it into the voice's group. With no valid voice, or an empty name or
// bank, nothing is written, but the display is still refreshed.
void PresetMultiLoaderComponent::OnPresetSaved(const PresetDataId& saved)
{
    const int voice = mSavingVoice;
    if (voice >= 0 && static_cast<size_t>(voice) < mVoices.size()) {
        const int part = mPresetManager.GetCurrentPartIndex();
        const PresetDataId chosen = GetVoicePresetId(voice);
        mPresetManager.CheckPresetParamWrapper();
        IPresetParamWrapper& wrapper = *mPresetManager.GetPresetParamWrapper();
        PresetData record = PresetData::ExtractPart(wrapper, voice, part);
        if (part != 0) {
            record.id.instrumentId = kOwnInstrumentId;
            record.slots.clear();
            record.slotGroups.clear();
            record.ConvertPolyvaneSlotToPluginSingle(static_cast<unsigned>(part), false);
        }
        record.id = chosen;
        // The extracted record still holds the sound at the voice's own child position, while a
        // single is read from child 0. Saving voice 2 therefore moves child 2 to child 0.
        record.ConvertPresetChildXToChildY(voice, 0);
        record.id.mode = 0;
        record.slots.clear();
        record.slotGroups.clear();
        // Set last, because the conversions above run under the voice's previous identity.
        record.id = saved;
        if (!saved.name.empty() && !saved.bank.empty()) {
            PresetData::RefreshInstrumentVersions(wrapper, record);
            mPresetManager.SavePresetFileAndUpdatePresetList(record, 0, false, true);
            PresetLoaderComponent& loader = *mVoices[static_cast<size_t>(voice)].loader;
            loader.SetPreset({saved, 0}, false);
            LoadPresetIntoGroup(loader.getName().toStdString());
        }
    }
    OnCurrentPresetChanged();
}

void PresetMultiLoaderComponent::SetSingleName(const std::string& name, int voice)
{
    if (voice < 0 || static_cast<size_t>(voice) >= mVoices.size())
        return;
    // The whole group is renamed, since groups follow names and a voice renamed alone would part
    // from the others.
    const int group = mVoices[static_cast<size_t>(voice)].group;
    IUndoSystem* undo = mPresetManager.GetUndoSystem();
    for (Voice& member : mVoices) {
        if (member.group != group)
            continue;
        const size_t i = static_cast<size_t>(member.index);
        // Read before the list entry is overwritten below, because the undo step has to restore
        // it.
        const std::string old = GetVoicePresetId(member.index).name;
        // Replaying a step calls this method again; the IsApplying test keeps that from recording
        // new steps, and an unchanged name records none.
        if (undo != nullptr && !undo->IsApplying() && old != name)
            undo->AddChange(WhileAlive(mAlive, [this, name, voice] { SetSingleName(name, voice); }),
                            WhileAlive(mAlive, [this, old, voice] { SetSingleName(old, voice); }),
                            "Single " + std::to_string(voice + 1) + " rename : " + old + " --> " + name);
        std::vector<PresetDataId>* list = EditedVoiceList();
        // A missing or shorter list skips the write, while the loader below is still refreshed
        // from whatever VoiceList holds.
        if (list != nullptr && i < list->size()) {
            (*list)[i].name = name;
            // Marks the preset modified and tells the listeners which child changed.
            mPresetManager.SelectPart(static_cast<int>(mPartIndex), member.index);
        }
        const std::vector<PresetDataId>& shown = VoiceList();
        if (i < shown.size()) {
            member.loader->SetPreset({shown[i], 0}, false);
            member.loader->RefreshModifiedMark();
        }
    }
}

} // namespace Ondrel::JuceOndrelLib
