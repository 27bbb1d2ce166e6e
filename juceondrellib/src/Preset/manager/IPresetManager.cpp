/*
 * Holds the current preset record and changes it on loads, part selections and conversions between
 * single and multi. Load fills a record through the parameter wrapper, hands it to
 * SetCurrentPreset and then tells the browser. Changes are announced through NotifyListeners,
 * which delivers at once on the message thread and posts a message from elsewhere; both ways end
 * in DeliverMessage. Functions that cannot work without the wrapper throw through
 * CheckPresetParamWrapper, so one has to be set before loading or saving from it. Temporary saves
 * end in WriteTmp, which checks the names before it builds a path.
 */
#include "IPresetManager.h"
#include "Preset/data/PresetLoadingMark.h"

#include <filesystem>
#include <stdexcept>

#include "log/CException.h"
#include "log/CLog.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "files/PathUtils.h"
#include "IPresetManagerMessageListener.h"
#include "Preset/data/IPresetParamWrapper.h"
#include "Preset/data/PresetFolders.h"
#include "Preset/data/PresetVersionText.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "files/Resources.h"
#include "Undo/IUndoSystem.h"
#include "Undo/UndoTransactionGuard.h"

namespace Ondrel {
namespace {

std::string JoinPath(const std::string& folder, const std::string& name)
{
    return (std::filesystem::path(folder) / name).string();
}

bool IsMultiPartId(int32_t id)
{
    return InstrumentCatalogue::IsMultiPart(id);
}

// (major, minor) below (major, minor), the first number first.
bool IsBelow(const std::string& version, const std::string& threshold)
{
    return ParseVersionString(version) < ParseVersionString(threshold);
}

} // namespace

void IPresetManagerMessageListener::handleMessage(const juce::Message& message)
{
    // Messages of another type fail the cast and are ignored.
    if (const auto* presetMessage = dynamic_cast<const Message*>(&message))
        mManager.DeliverMessage(presetMessage->Kind());
}

IPresetManager::IPresetManager(std::unique_ptr<PresetLoader>&& loader)
    : mMessageListener(std::make_unique<IPresetManagerMessageListener>(*this)), mLoader(std::move(loader)),
      mResourcesFolder(CSingleton<Resources>::GetInstance()->GetResourcesFolder())
{
    // A null loader is replaced by a default one, so the rest of the class can use mLoader without
    // a test.
    if (!mLoader)
        mLoader = std::make_unique<PresetLoader>();
    mLoader->SetManager(this);
}

IPresetManager::~IPresetManager() = default;

std::unique_ptr<JuceOndrelLib::DeclarativeUI::UIBuilder>
IPresetManager::CreateUIBuilder(int /*slot*/, JuceOndrelLib::DeclarativeUI::SmartComponent* /*root*/)
{
    return nullptr;
}

bool IPresetManager::CanSavePreset(const PresetDataId& identity)
{
    return !identity.isFactory || IsSoundDesignMode();
}

bool IPresetManager::LoadPresetFromInfo(const PresetLoader::PresetToLoadInfo& info)
{
    return mLoader->LoadPresetFromInfo(info);
}

void IPresetManager::NotifyListeners(int kind)
{
    // Asks for the JUCE message manager without creating one as a side effect. When there is none,
    // the message is posted.
    const juce::MessageManager* messages = juce::MessageManager::getInstanceWithoutCreating();
    if (messages != nullptr && messages->isThisTheMessageThread()) {
        // Handled in place, so the listeners have already run when the call returns. A posted
        // message is allocated instead, because JUCE's queue takes ownership of it.
        const IPresetManagerMessageListener::Message message(kind);
        mMessageListener->handleMessage(message);
        return;
    }
    // The kind-0 payload is read when the message is handled, not now.
    mMessageListener->postMessage(new IPresetManagerMessageListener::Message(kind));
}

// Skips the thread test of NotifyListeners: the listeners run on the calling thread before this
// returns.
void IPresetManager::NotifyCurrentPresetChangedNow()
{
    DeliverMessage(kCurrentPresetChanged);
}

void IPresetManager::DeliverMessage(int kind)
{
    // Copied: a listener may leave the set while it is told.
    const std::set<IListener*> listeners = mListeners;
    for (IListener* listener : listeners) {
        // A listener removed by an earlier one in this round may no longer exist, so the live set
        // is asked before each call. One added during the round is not in the copy and first hears
        // of the next message.
        if (mListeners.count(listener) == 0)
            continue;
        switch (kind) {
        case kPartSelected:
            listener->OnCurrentPartChanged(mSelectedPartIdentity, mSelectedPart, mSelectedSubPart);
            break;
        case kCurrentPresetChanged: listener->OnCurrentPresetChanged(); break;
        case kManagerChanged: listener->OnPresetManagerChanged(); break;
        default: break;
        }
    }
}

PresetBrowserController* IPresetManager::GetPresetBrowserController() const
{
    if (!mBrowser)
        throw std::runtime_error(mBrowserAbsence.empty()
                                     ? std::string("The preset Browser Controller hasn't been created yet")
                                     : "The preset browser is not available: " + mBrowserAbsence);
    return mBrowser.get();
}

void IPresetManager::SetPresetBrowserController(std::unique_ptr<PresetBrowserController> browser)
{
    // Setting a browser clears the stored reason for its absence, while setting null keeps it for
    // the exception text of GetPresetBrowserController.
    mBrowser = std::move(browser);
    if (mBrowser)
        mBrowserAbsence.clear();
}

void IPresetManager::CheckPresetParamWrapper() const
{
    if (!mWrapper)
        throw CException("You need to define a mPresetParamWrapper to use this function ", __FILE__, __LINE__);
}

void IPresetManager::SetPresetParamWrapper(std::unique_ptr<IPresetParamWrapper> wrapper)
{
    mWrapper = std::move(wrapper);
}

std::string IPresetManager::GetPresetsFolder() const
{
    // The browser's folder takes precedence, and the default folder serves only while there is no
    // browser.
    if (mBrowser)
        return PathUtils::RemoveTrailingSeparators(mBrowser->GetPresetFolder());
    return PresetFolders::GetPresetsFolder();
}

// Part 0, or a preset in mode 0, replaces the contents of the current record. Otherwise only the
// slot of that part is exchanged, the parameters are merged in, and the rest of the record stays.
void IPresetManager::SetCurrentPreset(const PresetData& preset, const std::string& path, unsigned part)
{
    mLoadedPart = static_cast<int>(part);
    mCurrentPresetPath = path;
    if (path.empty()) {
        const std::string folder =
            JoinPath(GetPresetsFolder(), PresetFolders::InstrumentFolder(preset.id.instrumentId));
        mCurrentPresetPath = PresetFolders::BuildPresetFilePath(preset.id, folder, preset.id.isFactory);
        CSingleton<CLog>::GetInstance()->LogArgs(
            "preset", CLog::kInfo, "SetCurrentPreset -> Got an empty path, set path to \"", mCurrentPresetPath, "\"");
    }
    if (part == 0 || preset.id.mode == 0) {
        // When the caller passes the current record itself, its maps and slots already hold the
        // right values, so only the marks below need resetting.
        if (&preset == &mCurrentPreset) {
            mCurrentPreset.id = preset.id;
        } else {
            mCurrentPreset.parameters = preset.parameters;
            mCurrentPreset.textParameters = preset.textParameters;
            mCurrentPreset.id = preset.id;
            mCurrentPreset.slots = preset.slots;
            mCurrentPreset.slotGroups = preset.slotGroups;
        }
        mCurrentPreset.modified = false;
        mCurrentPreset.id.partChangeMark = 0;
        // Groups are looked up by slot index, so there has to be one for each slot, even if it is
        // empty.
        if (part == 0)
            mCurrentPreset.slotGroups.resize(mCurrentPreset.slots.size());
    } else {
        PresetData& current = mCurrentPreset;
        if (current.slots.empty())
            current.ConvertPresetToPolyvaneSlot(part, preset.id.mode);
        current.slotGroups.resize(current.slots.size());
        current.RemoveSlot(part);
        // Parts count from 1 and the vectors from 0, so part 2 is index 1. A source without that
        // entry copies nothing over the current one.
        const size_t index = part - 1;
        if (index < preset.slots.size())
            current.slots.at(index) = preset.slots[index];
        if (index < preset.slotGroups.size())
            current.slotGroups.at(index) = preset.slotGroups[index];
        // The host identity repeats the instrument and variation of its first two slots, so they
        // are refreshed when part 1 (slot 0) or part 2 (slot 1) changes. Higher parts have no such
        // fields here.
        const size_t slot = part == 1 ? 0 : 1;
        if (part <= 2 && slot < current.slots.size()) {
            const PresetDataId& filled = current.slots[slot];
            (part == 1 ? current.id.instrumentPart1 : current.id.instrumentPart2) = filled.instrumentId;
            (part == 1 ? current.id.part1VariationIdx : current.id.part2VariationIdx) = filled.variation;
            if (filled.instrumentId == 0)
                current.id.mode = 1;
        }
        current.id.partChangeMark = 1;
        // Merged key by key: a value from the loaded preset wins over the current one, and keys it
        // does not have stay, such as those of the other parts.
        for (const auto& [key, value] : preset.parameters)
            current.parameters[key] = value;
        for (const auto& [key, value] : preset.textParameters)
            current.textParameters[key] = value;
    }
    // Comes after both branches, so it is given the slots as they now stand.
    if (mWrapper)
        PresetData::RefreshInstrumentVersions(*mWrapper, mCurrentPreset);
    mCurrentPresetChanged = true;
    NotifyListeners(kCurrentPresetChanged);
}

// Takes over an identity. When instrumentId is a multi-part host, the identity becomes part 1 of
// that host, and the host's id and version replace its own at the top level.
void IPresetManager::SetCurrentPresetId(const PresetDataId& identity, unsigned instrumentId)
{
    PresetDataId& current = mCurrentPreset.id;
    current = identity;
    if (!IsMultiPartId(static_cast<int32_t>(instrumentId)))
        return;
    const int32_t own = identity.instrumentId;
    if (!IsMultiPartId(own))
        current.mode = 0;
    current.instrumentPart1 = own;
    // Has to be taken before instrumentVersion is overwritten below, or part 1 would get the
    // host's version.
    current.instVersionPart1 = current.instrumentVersion;
    current.instrumentId = static_cast<int32_t>(instrumentId);
    current.instrumentVersion = current.polyvaneVersionLast;
    if (current.mode == 0) {
        // In mode 0 the host has exactly two slots: the given identity first, then a default one.
        // It is copied from the argument because current already describes the host.
        mCurrentPreset.slots.resize(2);
        mCurrentPreset.slots[0] = identity;
        mCurrentPreset.slots[1] = PresetDataId{};
    }
}

// Reports a part, or one child of it, to the listeners. A subPart of -1 in the report means the
// part as a whole. With part 2 and subPart 3, a slot in mode 1 whose group has four children
// reports groups[1][3]; with three children it reports slots[1] and -1.
void IPresetManager::SelectPart(int part, int subPart)
{
    mCurrentPreset.modified = true;
    mCurrentPresetChanged = true;
    const std::vector<PresetDataId>& slots = mCurrentPreset.slots;
    const PresetDataId* selection = nullptr;
    if (part == 0) {
        // The sign is tested before the cast, since a negative number would become a huge index.
        if (mCurrentPreset.id.mode == 1 && subPart >= 0 && static_cast<size_t>(subPart) < slots.size()) {
            selection = &slots[static_cast<size_t>(subPart)];
        } else {
            selection = &mCurrentPreset.id;
            subPart = -1;
        }
    } else {
        const size_t index = static_cast<size_t>(part) - 1;
        if (part < 0 || index >= slots.size())
            return;
        const auto& groups = mCurrentPreset.slotGroups;
        if (slots[index].mode == 1 && index < groups.size() && subPart >= 0 &&
            groups[index].size() > static_cast<size_t>(subPart)) {
            selection = &groups[index][static_cast<size_t>(subPart)];
        } else {
            selection = &slots[index];
            subPart = -1;
        }
    }
    if (mListeners.empty())
        return;
    // The identity is copied, as the pointer leads into the current record, which may change
    // before a posted message is handled.
    mSelectedPartIdentity = *selection;
    mSelectedPart = part;
    mSelectedSubPart = subPart;
    NotifyListeners(kPartSelected);
}

// Reports the identity of the whole record under the given part number. No slot is read, so the
// part needs no range check.
void IPresetManager::SelectWholePresetPart(int part)
{
    mCurrentPreset.modified = true;
    if (mListeners.empty())
        return;
    mSelectedPartIdentity = mCurrentPreset.id;
    mSelectedPart = part;
    mSelectedSubPart = -1;
    NotifyListeners(kPartSelected);
}

bool IPresetManager::Load(PresetData& preset, const PresetLoader::PresetToLoadInfo& info)
{
    // Has to come before the wrapper is dereferenced in the next call.
    CheckPresetParamWrapper();
    const bool loaded =
        PresetLoader::LoadPreset(preset, info.partIndex, *mWrapper, IsStateRestoring(), info.asynchronous != 0);
    if (loaded) {
        // The current preset is set before the browser hears of the load, so the browser can
        // already ask for it. A failed load skips both steps.
        SetCurrentPreset(preset, info.path, static_cast<unsigned>(info.partIndex));
        if (mBrowser)
            mBrowser->OnPresetLoaded(preset);
    }
    return loaded;
}

std::string IPresetManager::GetInstrumentFullName(int /*part*/)
{
    return InstrumentCatalogue::GetFullName(InstrumentCatalogue::kOwnInstrumentId, true);
}

// Changes only marks in the identity: no slots are filled and no parameters are copied here,
// unlike ConvertCurrentEditedPresetFromSingleToMulti.
bool IPresetManager::ConvertToMulti()
{
    PresetDataId& id = mCurrentPreset.id;
    CSingleton<CLog>::GetInstance()->LogArgs("preset", CLog::kNotice, "Convert Single On Slot 1 To Multi ",
                                             id.ToLogString());
    AddStatisticsEvent("Multi", "Convert To Multi", 1);
    id.mode = 1;
    id.convertedFromSingle = 1;
    id.partChangeMark = 1;
    // Applies only when both part fields are filled, and a mark that is already set keeps its
    // value.
    if ((id.instrumentId == 60 || id.instrumentId == 1) && id.instrumentPart1 != 0 && id.instrumentPart2 != 0 &&
        id.convertedFromMulti == 0)
        id.convertedFromMulti = 1;
    mCurrentPreset.modified = true;
    mCurrentPresetChanged = true;
    NotifyListeners(kCurrentPresetChanged);
    return true;
}

bool IPresetManager::ConvertToSingle(int slot)
{
    CSingleton<CLog>::GetInstance()->LogArgs("preset", CLog::kNotice, "Turn Multi to Single By removing slot ", slot);
    mCurrentPreset.id.mode = 0;
    mCurrentPreset.id.partChangeMark = 1;
    // The preset takes the name of the slot that stays: removing slot 2 keeps the name of
    // slots[0], and any other number keeps that of slots[1]. The slots themselves are not erased
    // here.
    if (mCurrentPreset.slots.size() == 2)
        mCurrentPreset.id.name = mCurrentPreset.slots[slot == 2 ? 0 : 1].name;
    mCurrentPresetChanged = true;
    NotifyListeners(kCurrentPresetChanged);
    return true;
}

bool IPresetManager::IsEditingPart() const
{
    // The part index counts from 1, so with two slots 1 and 2 pass, while 0 and 3 mean that the
    // whole preset is edited.
    return IsMultiPartId(mCurrentPreset.id.instrumentId) && mCurrentPartIndex >= 1 &&
           static_cast<size_t>(mCurrentPartIndex) <= mCurrentPreset.slots.size();
}

const PresetDataId& IPresetManager::GetEditedIdentity() const
{
    return IsEditingPart() ? mCurrentPreset.slots[static_cast<size_t>(mCurrentPartIndex) - 1] : mCurrentPreset.id;
}

PresetDataId& IPresetManager::EditedIdentity()
{
    // Casting const away is allowed because this function is not const, so the identity belongs to
    // a record that may be changed.
    return const_cast<PresetDataId&>(GetEditedIdentity());
}

// The children of the whole preset are its slots, and those of an edited part are the group at the
// same index as its slot.
std::vector<PresetDataId>& IPresetManager::EditedChildren()
{
    if (!IsEditingPart())
        return mCurrentPreset.slots;
    // A missing group is an error before anything changes.
    return mCurrentPreset.slotGroups.at(static_cast<size_t>(mCurrentPartIndex) - 1);
}

void IPresetManager::ConvertCurrentEditedPresetFromSingleToMulti(bool copyParameters)
{
    // Checked first: without a wrapper nothing may change (no undo
    // transaction left open, no half-converted preset).
    CheckPresetParamWrapper();
    std::vector<PresetDataId>& children = EditedChildren();
    PresetDataId& edited = EditedIdentity();
    OLOG("preset", CLog::kError, "Convert Single To Multi ", edited.ToLogString());
    // An identity that is already multi leaves before the undo record is begun, so its children
    // are not overwritten.
    if (edited.mode == 1)
        return;
    const int part = mCurrentPartIndex;
    std::unique_ptr<JuceOndrelLib::UndoTransactionGuard> transaction;
    if (IUndoSystem* undo = GetUndoSystem(); undo != nullptr && undo->GetEnabled()) {
        BeginPresetUndoRecord(0);
        transaction = std::make_unique<JuceOndrelLib::UndoTransactionGuard>(undo, "Convert to Multi", true);
    }
    // An instrument not listed below keeps 0, which empties the child list and lets the copy loop
    // run no rounds.
    size_t count = 0;
    switch (edited.instrumentId) {
    case 1:
    case 7:
    case 50:
    case 60: count = 2; break;
    case 13: count = 12; break;
    case 26: count = 10; break;
    default: break;
    }
    // The children are copied before the mode is set to 1 below, so they keep the mode of the
    // single.
    children.assign(count, edited);
    // Resizing can move the groups in memory, so children must not be used after this line.
    mCurrentPreset.slotGroups.resize(mCurrentPreset.slots.size());
    EditedIdentity().mode = 1;
    if (copyParameters) {
        mWrapper->SelectContextPartCopy();
        // Child 0 is the source and needs no copy: a count of 2 gives one copy, from 0 to 1, and a
        // count of 12 gives eleven.
        for (size_t child = 1; child < count; ++child) {
            SetPresetLoading(true, part);
            CheckPresetParamWrapper();
            mWrapper->SelectContextPartCopy();
            ApplyPresetPartToSlot(*this, *mWrapper, 0, static_cast<int>(child), part, 0);
            SetPresetLoading(false, part);
        }
    }
    SetMultiModeParameter(part);
    NotifyListeners(kCurrentPresetChanged);
    // Pairs with BeginPresetUndoRecord, which ran only if the transaction was created. The
    // transaction guard itself lives until the function returns.
    if (transaction)
        CancelPresetUndoRecord();
}

void IPresetManager::ConvertCurrentEditedPresetFromMultiToSingle()
{
    PresetDataId& edited = EditedIdentity();
    OLOG("preset", CLog::kError, "Convert Multi To Single ", edited.ToLogString());
    // Only the mode changes. The child list stays in the record.
    edited.mode = 0;
    SetMultiModeParameter(mCurrentPartIndex);
    NotifyListeners(kCurrentPresetChanged);
}

PresetData IPresetManager::GetEditedPartPresetData(int part)
{
    CheckPresetParamWrapper();
    mWrapper->SelectContextPresetSave();
    return MakePresetDataFromWrapper(*this, *mWrapper, part, 0);
}

bool IPresetManager::WriteTmp(std::string& outPath, bool inBankFolder, PresetData& record)
{
    // The name and bank come from the record: they must not lead out of "tmp".
    if (!PresetFolders::IsSafePathComponent(record.id.name) ||
        (inBankFolder && !PresetFolders::IsSafePathComponent(record.id.bank))) {
        OLOG("preset", CLog::kError,
             "can not save a preset whose name or bank is not a file name : ", record.id.ToLogString());
        return false;
    }
    std::string folder = JoinPath(GetPresetsFolder(), "tmp");
    if (inBankFolder)
        folder = JoinPath(folder, record.id.bank);
    // With the name "Pad" and the bank "User", the result is tmp/User/Pad in a bank folder and
    // tmp/Pad without one. A refused record returns earlier and leaves outPath as it was.
    outPath = JoinPath(folder, record.id.name);
    return PresetData::WritePresetFile(outPath, record);
}

bool IPresetManager::SaveCurrentPresetToTmp(std::string& outPath)
{
    CheckPresetParamWrapper();
    PresetData record = MakePresetDataFromWrapper(*this, *mWrapper, 0, 0);
    return WriteTmp(outPath, false, record);
}

bool IPresetManager::SavePartToTmp(std::string& outPath, int part)
{
    CheckPresetParamWrapper();
    PresetData record = MakePresetDataFromWrapper(*this, *mWrapper, part, 0);
    // The record read for one part still has the layout of a slot, so it is converted before it is
    // written as a preset of its own.
    record.ConvertPolyvaneSlotToPluginSingle(static_cast<unsigned>(part), false);
    return WriteTmp(outPath, false, record);
}

bool IPresetManager::SavePresetFilePartToTmp(std::string& outPath, int part, const std::string& source,
                                             bool keepOwnName)
{
    // The record comes from a file, so this works without a wrapper. A file that can't be read
    // ends here with outPath unchanged.
    PresetData record;
    if (!PresetData::ReadPresetFile(source, record, kCheckFileSystem | kUpgrade))
        return false;
    record.ConvertPolyvaneSlotToPluginSingle(static_cast<unsigned>(part), keepOwnName);
    return WriteTmp(outPath, true, record);
}

bool IPresetManager::SavePresetDataToTmp(std::string& outPath, const PresetData& preset)
{
    // WriteTmp takes a record it may change, so it gets a copy of the caller's constant one.
    PresetData record = preset;
    return WriteTmp(outPath, true, record);
}

std::string IPresetManager::GetParamNameFromId(unsigned id)
{
    return mWrapper ? mWrapper->GetParamName(id) : std::string();
}

std::string IPresetManager::GetParamLabelFromId(unsigned id)
{
    return mWrapper ? mWrapper->GetParamLabel(id) : std::string();
}

std::vector<unsigned> IPresetManager::GetPresetParamIds(int part)
{
    CheckPresetParamWrapper();
    return mWrapper->GetParamIds(part, 0);
}

std::pair<std::string, std::string> IPresetManager::GetParameterValueText(int /*instrumentId*/, const std::string& name,
                                                                          float value, const std::string& /*version*/)
{
    // std::to_string writes six decimals, so 0.5 becomes "0.500000".
    return {name, std::to_string(value)};
}

std::vector<unsigned> IPresetManager::GetListedPresetParamIds(int part)
{
    CheckPresetParamWrapper();
    // The wrapper answers for the context selected last, so this comes before the ids are asked
    // for. The context stays selected afterwards.
    mWrapper->SelectContextParameterList();
    return mWrapper->GetParamIds(part, 0);
}

bool IPresetManager::PresetFileExists(const PresetDataId& identity) const
{
    const std::string folder = JoinPath(GetPresetsFolder(), PresetFolders::InstrumentFolder(identity.instrumentId));
    std::error_code error;
    // With the error code this does not throw: a path that cannot be queried counts as not
    // existing.
    return std::filesystem::exists(PresetFolders::BuildPresetFilePath(identity, folder, identity.isFactory), error);
}

bool IPresetManager::LoadPresetData(const PresetDataId& entry, PresetData& record) const
{
    if (!mBrowser)
        return false;
    const std::string path = mBrowser->GetEntryFilePath(entry);
    if (path.empty())
        return false;
    // Reads into a local record, so a failed read leaves the caller's record untouched.
    PresetData read;
    if (!PresetData::ReadPresetFile(path, read, kCheckFileSystem | kUpgrade))
        return false;
    record = std::move(read);
    return true;
}

void IPresetManager::LoadSingleIntoPartChild(const PresetDataId& entry, int sourceChild, int destinationChild)
{
    const int part = mCurrentPartIndex;
    // The undo text counts children from 1, so destination 0 reads "Single 1 Load : " and the
    // entry's name. The guard and the loading mark below last until the function ends, also on the
    // early return, and the mark is released first.
    JuceOndrelLib::UndoTransactionGuard transaction(
        GetUndoSystem(), "Single " + std::to_string(destinationChild + 1) + " Load : " + entry.name, true);
    const PresetLoadingMark loading(*this, part);
    CheckPresetParamWrapper();
    mWrapper->SelectContextPartCopy();
    PresetData record;
    if (!LoadPresetData(entry, record))
        return;
    // A negative source child stands for child 0. The record is moved to the destination child
    // first and then to the part, so that its parameters match the ids filtered below.
    record.ConvertPresetChildXToChildY(sourceChild < 0 ? 0 : sourceChild, destinationChild);
    record.ConvertPresetToPolyvaneSlot(static_cast<unsigned>(part), 2);
    const std::vector<unsigned> ids = mWrapper->FilterParamIds(destinationChild, part, 0);
    mWrapper->ApplyParameterList(ids, record, part, 0);
    // A second pass, run only after the values of the whole list have been applied.
    for (const unsigned id : ids)
        mWrapper->ApplyDeferredParameter(record, id, 0);
    std::vector<PresetDataId>& list = IsEditingPart() && static_cast<size_t>(part) <= mCurrentPreset.slotGroups.size()
                                          ? mCurrentPreset.slotGroups[static_cast<size_t>(part) - 1]
                                          : mCurrentPreset.slots;
    if (destinationChild >= 0 && static_cast<size_t>(destinationChild) < list.size())
        list[static_cast<size_t>(destinationChild)] = entry;
}

bool IPresetManager::IsPresetVersionSupported(const PresetData& preset, int instrumentId) const
{
    // Comes before the wrapper check, so instrument 0 is refused without an exception even when no
    // wrapper is set.
    if (instrumentId == 0)
        return false;
    CheckPresetParamWrapper();
    if (instrumentId == 60) {
        for (const PresetDataId& slot : preset.slots) {
            // An empty slot has no version to compare and does not count against the preset.
            if (slot.instrumentId == 0)
                continue;
            const std::string plugin = mWrapper->GetInstrumentVersion(slot.instrumentId);
            if (plugin.empty())
                return true;
            if (IsBelow(plugin, slot.instrumentVersion))
                return false;
        }
        return true;
    }
    const std::string plugin = mWrapper->GetInstrumentVersion(preset.id.instrumentId);
    // An unknown plugin version is accepted. Only major and minor count: plugin 2.5.0 accepts a
    // preset of 2.5.9, but plugin 2.4.9 refuses one of 2.5.0, because 4 is below 5.
    return plugin.empty() || !IsBelow(plugin, preset.id.instrumentVersion);
}

} // namespace Ondrel
