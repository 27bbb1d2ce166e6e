/*
 * Ties numbered child widgets to the voices of the preset manager's current preset. Once the
 * children are loaded, each voice collects its buttons, group selector and loader; once the whole
 * GUI exists, the popups are looked up and the first refresh runs. Each refresh copies the preset
 * list into the voices, derives groups from equal names and sends the state signals. User actions
 * arrive through the loaders' ComponentChanged signal, named slots and child listeners, and preset
 * changes through the manager's listener interface. The part index decides which level of the
 * preset is shown: 0 for its slots, P for child list P-1.
 */
#include "widgets/presets/PresetMultiLoaderComponent.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalConnector.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "PresetBrowser/toolbar/PresetSavePopup.h"
#include "dialogs/MessagePopup.h"
#include "widgets/buttons/Button.h"
#include "widgets/presets/PresetLoaderComponent.h"

#include <algorithm>
#include <array>
#include <functional>

namespace Ondrel::JuceOndrelLib {
namespace {

constexpr const char* kLoaderSignal = "ComponentChanged";
// The constructor registers a slot under this name, and it must exist before
// UpdateAfterChildrenLoading connects the loaders to it.
constexpr const char* kLoaderSlot = "presetchanged";

Button* FindButton(const DeclarativeUI::SmartComponent& owner, const std::string& name)
{
    // Gives null both when no such child exists and when the child is not a Button, so callers
    // treat either case as an absent button.
    return dynamic_cast<Button*>(owner.FindChild(name, true));
}

// The voice's children whose clicks this widget hears.
std::array<DeclarativeUI::SmartComponent*, 6> ClickedChildren(const PresetMultiLoaderComponent::Voice& voice)
{
    // Entries may be null, as these children are optional. The loader is left out because its
    // picks arrive through the signal connection instead.
    return {voice.single, voice.previous, voice.next, voice.save, voice.reset, voice.groupSelector};
}

} // namespace

PresetMultiLoaderComponent::PresetMultiLoaderComponent(const std::string& name, Ondrel::IPresetManager& manager,
                                                       const PresetMultiLoaderAttributes& attributes,
                                                       uint32_t partIndex)
    : SmartComponent(name), PresetMultiLoaderAttributes(attributes), mPresetManager(manager), mPartIndex(partIndex)
{
    using namespace DeclarativeUI;
    MakeOwnedSignal(mChildrenStateSignal, *this, kChildrenStateSignal, e_void_int_int);
    MakeOwnedSignal(mGroupNameSignal, *this, kGroupNameSignal, e_void_string);
    MakeOwnedSignal(mGroupIdSignal, *this, kGroupIdSignal, e_void_string);
    MakeOwnedSignal(mResetSignal, *this, kResetSignal, e_void_int);
    // The manager keeps a pointer to this widget from here on, which the destructor has to
    // withdraw.
    mPresetManager.AddListener(this);
    RegisterSlot(kLoaderSlot, e_void_string,
                 std::function<void(const std::string&)>([this](const std::string& loader) { LoadPresetIntoGroup(loader); }));
    RegisterSlot("presetmodified", e_void_int, std::function<void(int)>([this](int voice) {
                     // The part is selected in the manager before the mark is refreshed, since the
                     // mark is read from the manager's current preset.
                     mPresetManager.SelectWholePresetPart(voice);
                     MarkVoiceModified(voice);
                 }));
    RegisterSlot("EditPreviousGroup", e_void_string,
                 std::function<void(const std::string&)>([this](const std::string&) { ChangeCurrentGroup(-1); }));
    RegisterSlot("EditNextGroup", e_void_string,
                 std::function<void(const std::string&)>([this](const std::string&) { ChangeCurrentGroup(1); }));
    RegisterSlot("SetSingleName", e_void_string_int,
                 std::function<void(const std::string&, int)>(
                     [this](const std::string& text, int voice) { SetSingleName(text, voice); }));
}

// The alive flag is cleared first, so a menu callback that shares it can tell that the widget is
// gone. The widget then leaves the children and the manager, which would otherwise keep calling a
// destroyed listener.
PresetMultiLoaderComponent::~PresetMultiLoaderComponent()
{
    *mAlive = false;
    ForgetChildren();
    mPresetManager.RemoveListener(this);
}

std::unique_ptr<PresetMultiLoaderComponent> PresetMultiLoaderComponent::Create(const rapidxml::xml_node<char>* node,
                                                                               const std::string& name,
                                                                               Ondrel::IPresetManager* manager,
                                                                               DeclarativeUI::SShared& shared)
{
    const PresetMultiLoaderAttributes attributes = PresetMultiLoaderAttributes::Read(node, shared);
    if (manager == nullptr)
        throw Ondrel::CException("The PresetMultiLoaderComponent needs a preset manager - " + name, __FILE__, __LINE__);
    // A negative slot index is clamped to 0, which selects the whole preset's level; casting -1
    // directly would give a huge part index.
    return std::make_unique<PresetMultiLoaderComponent>(name, *manager, attributes,
                                                        static_cast<uint32_t>(std::max(shared.mSlotIndex, 0)));
}

void PresetMultiLoaderComponent::ForgetChildren()
{
    for (const Voice& voice : mVoices)
        for (DeclarativeUI::SmartComponent* child : ClickedChildren(voice))
            if (child != nullptr)
                child->RemoveListener(this);
}

void PresetMultiLoaderComponent::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    // Voices are built once. A second pass would append duplicates and add the listeners and
    // connections again.
    if (!mVoices.empty() || mChildCount <= 0)
        return;
    // Child names count from 1 while voice indexes count from 0: voice 0 owns
    // "PresetMultiLoader_Button_Single1".
    for (int n = 1; n <= mChildCount; ++n) {
        const std::string number = std::to_string(n);
        Voice voice;
        voice.index = n - 1;
        voice.single = FindButton(*this, "PresetMultiLoader_Button_Single" + number);
        voice.previous = FindButton(*this, "PresetMultiLoader_Button_previous" + number);
        voice.next = FindButton(*this, "PresetMultiLoader_Button_next" + number);
        voice.save = FindButton(*this, "PresetMultiLoader_Button_save" + number);
        voice.reset = FindButton(*this, "PresetMultiLoader_Button_reset" + number);
        voice.groupSelector = FindChild("PresetMultiLoader_SC_Group" + number, true);
        for (DeclarativeUI::SmartComponent* child : ClickedChildren(voice))
            if (child != nullptr)
                child->AddListener(this);
        voice.loader = dynamic_cast<PresetLoaderComponent*>(FindChild("PresetMultiLoader_Preset_Single" + number, true));
        // The loader is the one child a voice cannot do without: later code uses it without a null
        // check, so a missing one stops the construction here.
        if (voice.loader == nullptr)
            throw Ondrel::CException(
                "The PresetLoaderComponent has not been defined - PresetMultiLoader_Preset_Single" + number, __FILE__,
                __LINE__);
        voice.loader->GetPopupMenu().mShowFilterSection = false;
        DeclarativeUI::SignalConnector connector(*voice.loader, *this);
        if (!connector.Connect(kLoaderSignal, kLoaderSlot))
            throw Ondrel::CException(std::string("Cannot connect signal ") + kLoaderSignal +
                                         " from PresetLoaderComponent to slot " + kLoaderSlot +
                                         " from PresetMultiLoaderComponent",
                                     __FILE__, __LINE__);
        mVoices.push_back(voice);
    }
}

void PresetMultiLoaderComponent::InitAfterAllGUILoaded(DeclarativeUI::SShared& shared)
{
    SmartComponent::InitAfterAllGUILoaded(shared);
    mSavePopup = DeclarativeUI::UIBuilderUtils::GetRequiredComponentAs<PresetSavePopup>(shared, "PresetSavePopup");
    // The message popup serves the reset question, so a layout without any reset button need not
    // define it.
    const bool resets =
        std::any_of(mVoices.begin(), mVoices.end(), [](const Voice& voice) { return voice.reset != nullptr; });
    if (resets)
        mMessagePopup = DeclarativeUI::UIBuilderUtils::GetRequiredComponentAs<MessagePopup>(
            shared, "MessagePopup", "PresetMultiLoaderComponent", "Required if you have Reset buttons.");
    // Runs last because the refresh needs the finished voices; it gives loaders, buttons and
    // signals their first state.
    OnCurrentPresetChanged();
}

// Forgets a deleted child so that later null checks skip it. The inner list holds the addresses of
// the pointers, which lets the loop clear the voice's own members.
void PresetMultiLoaderComponent::onSmartComponentDeleted(DeclarativeUI::SmartComponent* component)
{
    for (Voice& voice : mVoices) {
        for (Button** button : {&voice.previous, &voice.next, &voice.save, &voice.reset, &voice.single})
            if (*button == component)
                *button = nullptr;
        if (voice.groupSelector == component)
            voice.groupSelector = nullptr;
    }
}

const PresetDataId& PresetMultiLoaderComponent::LevelIdentity() const
{
    const PresetData& current = mPresetManager.GetCurrentPreset();
    // Part indexes start at 1: part 2 reads slots[1]. Part 0, or a part beyond the list, falls
    // back to the identity of the whole preset.
    if (mPartIndex >= 1 && mPartIndex <= current.slots.size())
        return current.slots[mPartIndex - 1];
    return current.id;
}

const std::vector<PresetDataId>& PresetMultiLoaderComponent::VoiceList() const
{
    const PresetData& current = mPresetManager.GetCurrentPreset();
    // An absent child list falls back to the slots, so there is always a list to display.
    // EditedVoiceList must not be swapped in here, as it returns null in that case.
    if (mPartIndex >= 1 && mPartIndex <= current.slotGroups.size())
        return current.slotGroups[mPartIndex - 1];
    return current.slots;
}

std::vector<PresetDataId>* PresetMultiLoaderComponent::EditedVoiceList()
{
    PresetData& current = mPresetManager.GetCurrentPreset();
    if (mPartIndex == 0)
        return &current.slots;
    // No fallback to the slots for an absent child list: an edit meant for a part would then
    // overwrite entries of the whole preset. Callers must handle null.
    return mPartIndex <= current.slotGroups.size() ? &current.slotGroups[mPartIndex - 1] : nullptr;
}

std::string PresetMultiLoaderComponent::ModifiedMarker() const
{
    return mPresetManager.GetCurrentPreset().modified ? "*" : "";
}

void PresetMultiLoaderComponent::ShowGroupNumber(Voice& voice)
{
    if (voice.groupSelector == nullptr)
        return;
    // Groups are stored from 0 and shown from 1, so group 0 appears as "1".
    voice.groupSelector->SetText(std::to_string(voice.group + 1));
    voice.groupSelector->RepaintWholePaintingArea();
}

void PresetMultiLoaderComponent::OnPresetManagerChanged()
{
    OLOG("gui", CLog::kNotice, "PresetMultiLoaderComponent : the preset manager has changed ");
    OnCurrentPresetChanged();
}

void PresetMultiLoaderComponent::OnCurrentPresetChanged()
{
    // Both are copies, because the getters return references into the manager's current preset,
    // and the refresh should work on one consistent state even if that preset changes meanwhile.
    const PresetDataId level = LevelIdentity();
    const std::vector<PresetDataId> list = VoiceList();
    OLOG("gui", CLog::kNotice, "PresetMultiLoaderComponent : the current preset has changed ", level.ToLogString());
    const bool filled = !list.empty();
    for (Voice& voice : mVoices) {
        // Voices beyond the end of the list take the level's identity: with four voices and two
        // entries, voices 2 and 3 show the level's own name.
        voice.preset = static_cast<size_t>(voice.index) < list.size() ? list[static_cast<size_t>(voice.index)] : level;
        // Silent on purpose, since a notification would reach the "presetchanged" slot and start a
        // load from within the refresh.
        voice.loader->SetPreset({voice.preset, 0}, false);
        voice.loader->setEnabled(filled);
        // The Single button stays as it is.
        const std::array<DeclarativeUI::SmartComponent*, 5> shown{voice.next, voice.previous, voice.reset,
                                                                   voice.groupSelector, voice.save};
        for (DeclarativeUI::SmartComponent* child : shown)
            if (child != nullptr)
                child->OpenOrClose(filled ? 1 : 0);
    }
    // A refresh drops the earlier choice of group; the first voice's group becomes current again
    // below. Without voices it stays -1.
    mCurrentGroup = -1;
    // Voices join the group of the first earlier listed voice of the same name.
    std::vector<const Voice*> numbered;
    for (Voice& voice : mVoices) {
        // In mode 0 all voices share group 0, whatever their names.
        if (level.mode == 0) {
            voice.group = 0;
        } else {
            // The position in numbered is the group number. Names A, B, A, C give groups 0, 1, 0,
            // 2, as the third voice finds the first. A voice without a group selector never
            // searches and always opens a new group, though later voices may join it.
            const auto same = voice.groupSelector == nullptr
                                  ? numbered.end()
                                  : std::find_if(numbered.begin(), numbered.end(), [&voice](const Voice* earlier) {
                                        return earlier->preset.name == voice.preset.name;
                                    });
            // Must be computed before the push_back below, which can invalidate the iterators. A
            // failed search yields the old size, exactly the index the voice is about to occupy.
            voice.group = static_cast<int>(same - numbered.begin());
            if (same == numbered.end())
                numbered.push_back(&voice);
        }
        ShowGroupNumber(voice);
    }
    if (mCurrentGroup == -1 && !mVoices.empty())
        mCurrentGroup = mVoices.front().group;
    SendSingleStateChanged();
}

void PresetMultiLoaderComponent::SendSingleStateChanged()
{
    OLOG("gui", CLog::kNotice, "PresetMultiLoaderComponent : send single state changed ");
    // Outside mode 0, every voice of the current group is reported as 1: groups 0, 1, 0 with group
    // 0 current send 1, 0, 1. In mode 0 all voices are in group 0, so the index decides instead
    // and only voice 0 is reported as 1.
    const bool multi = LevelIdentity().mode != 0;
    for (const Voice& voice : mVoices)
        (*mChildrenStateSignal)(voice.index, multi ? (voice.group == mCurrentGroup ? 1 : 0) : (voice.index == 0 ? 1 : 0));
    const auto current = std::find_if(mVoices.begin(), mVoices.end(),
                                      [this](const Voice& voice) { return voice.group == mCurrentGroup; });
    // Without a matching voice, as when there are none at all, the name and id signals are not
    // sent.
    if (current == mVoices.end())
        return;
    (*mGroupNameSignal)(current->preset.name + ModifiedMarker());
    (*mGroupIdSignal)(std::to_string(current->group + 1));
}

void PresetMultiLoaderComponent::OnCurrentPartChanged(const PresetDataId&, int part, int subPart)
{
    // A subPart of -1 names no voice, and messages for other parts are not meant for this widget.
    // Otherwise subPart serves as the voice index.
    if (subPart != -1 && part == static_cast<int>(mPartIndex))
        MarkVoiceModified(subPart);
}

void PresetMultiLoaderComponent::MarkVoiceModified(int voice)
{
    // The index comes from a slot argument or a manager message, so it is checked before use.
    if (voice < 0 || static_cast<size_t>(voice) >= mVoices.size())
        return;
    Voice& marked = mVoices[static_cast<size_t>(voice)];
    const std::string marker = ModifiedMarker();
    const std::string text(marked.loader->GetText());
    // Has to be determined before RefreshModifiedMark, which may append the star itself.
    const bool wasMarked = !text.empty() && marker.size() == 1 && text.back() == marker[0];
    marked.loader->RefreshModifiedMark();
    // Members of a group show the same preset name, so their loaders get the mark together.
    for (Voice& other : mVoices)
        if (&other != &marked && other.group == marked.group)
            other.loader->RefreshModifiedMark();
    // Sent only if the star was not showing yet, so repeated edits do not repeat the signal. While
    // the preset is unmodified the marker is empty, wasMarked is false and the bare name goes out.
    if (!wasMarked && marked.group == mCurrentGroup)
        (*mGroupNameSignal)(marked.preset.name + marker);
}

std::vector<PresetMultiLoaderComponent::Voice> PresetMultiLoaderComponent::BuildGroupTable() const
{
    // There can be no more groups than voices, so one entry per voice is enough. Groups 0, 1, 0
    // fill entries 0 and 1 and leave entry 2 with index -1.
    std::vector<Voice> table(mVoices.size());
    for (const Voice& voice : mVoices) {
        if (voice.group < 0 || static_cast<size_t>(voice.group) >= table.size())
            continue; // only before the first refresh
        Voice& entry = table[static_cast<size_t>(voice.group)];
        if (entry.group == -1)
            entry = voice;
        else if (voice.single != nullptr && voice.single->GetToggleState())
            entry.single = voice.single;
    }
    return table;
}

void PresetMultiLoaderComponent::StoreVoicePresetsInManager()
{
    PresetData& current = mPresetManager.GetCurrentPreset();
    const int part = mPresetManager.GetCurrentPartIndex();
    // The child list is written only for a multi part with both a slot and a child list at that
    // position; part 2 then writes slotGroups[1]. Otherwise the slots are the target. The part is
    // the manager's current one, not this widget's mPartIndex.
    const bool partChildren = InstrumentCatalogue::IsMultiPart(current.id.instrumentId) && part >= 1 &&
                              static_cast<size_t>(part) <= current.slots.size() &&
                              static_cast<size_t>(part) <= current.slotGroups.size();
    std::vector<PresetDataId>& target = partChildren ? current.slotGroups[static_cast<size_t>(part) - 1] : current.slots;
    // Stops at the shorter of the two, so the preset's list never grows and surplus entries keep
    // their values.
    for (size_t i = 0; i < mVoices.size() && i < target.size(); ++i)
        target[i] = mVoices[i].preset;
    mPresetManager.SelectWholePresetPart(part);
}

PresetDataId PresetMultiLoaderComponent::GetVoicePresetId(int voice) const
{
    if (voice < 0 || static_cast<size_t>(voice) >= mVoices.size())
        return {};
    // Reads the loader's menu and not the voice's preset member, because the two can differ
    // between a pick and the moment it is copied into the voice. An index out of range yields a
    // default identity.
    return mVoices[static_cast<size_t>(voice)].loader->GetPopupMenu().mSelectedPreset;
}

} // namespace Ondrel::JuceOndrelLib
