/*
 * Connects sample path parameters to a panel of bank and sample lists, and does the file work of
 * importing and deleting samples. Two positions are tracked: the loaded bank and sample, derived
 * from the parameter, and the browsed bank, which the lists show; they may differ while the user
 * looks around. A choice in a list writes the parameter, and a parameter change comes back through
 * UpdateViewFromModel, which works out the loaded position and refreshes the lists through
 * UpdateLists. UpdateAfterChildrenLoading must find the lists before InitAfterAllGUILoaded shows
 * the first sample.
 */
#include "SampleBrowser/SampleBrowser.h"
#include "DeclarativeUI/component/KeysRecord.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Preset/data/ToolModeFlags.h"
#include "SampleBrowser/SampleBrowserMessage.h"
#include "SampleBrowser/SampleFolderListing.h"
#include "Samples/ISamplesManager.h"
#include "text/StringUtils.h"
#include "Utils/XMLTextAttributes.h"
#include "dialogs/MessagePopup.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace Ondrel::JuceOndrelLib {

namespace fs = std::filesystem;
using DeclarativeUI::EmitOwnedSignal;
using DeclarativeUI::MakeOwnedSignal;
using DeclarativeUI::ParamId;

namespace {

// Counted in bytes, not characters, so a path with multi-byte characters reaches the limit sooner.
// A path of exactly 256 bytes still passes.
constexpr std::size_t kMaxSamplePathBytes = 256;
// Only sent out with the name signals when there is no sample; it is not written to a parameter.
constexpr const char* kEmptyName = "Empty";

[[noreturn]] void Fail(const std::string& text)
{
    throw Ondrel::CException("SampleBrowser : " + text, __FILE__, __LINE__);
}

// Only the presence of the attribute is enforced, with an exception that names it; the value
// itself isn't checked here.
std::string RequiredText(const DeclarativeUI::SShared& shared, const rapidxml::xml_node<char>* node, const char* name)
{
    if (node->first_attribute(name) == nullptr)
        throw Ondrel::CException(std::string("Attribute (") + name + ") required not defined", __FILE__, __LINE__);
    return XMLUtils::GetAttributeString(shared, name, node, nullptr, "");
}

// Drops the folder and the last extension only: "a/kick.01.wav" gives "kick.01".
std::string Stem(const std::string& path) { return fs::path(path).stem().string(); }

std::vector<std::string> SplitPaths(const std::string& text)
{
    std::vector<std::string> parts;
    StringUtils::Split(text, parts, ";", false);
    return parts;
}

} // namespace

// With several slots the ids are ordered as the slot selector, then one sample path per slot,
// then, if used, one additional parameter per slot. Seven ids with additional parameters give 7 /
// 2 = 3 slots, the integer division dropping the selector; four ids without them give 4 - 1 = 3.
// In single mode there is no selector: the path is at index 0 and the additional parameter at
// index 1.
SampleBrowser::SampleBrowser(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                             const std::vector<ParamId>& ids, Settings settings)
    : ATopLevelComponent(name, kCenterOnOpening), IViewControlled(generator, ids, this), mSettings(std::move(settings))
{
    const int count = static_cast<int>(ids.size());
    if (count <= 1)
        mSampleCount = count;
    else
        mSampleCount = mSettings.additionalParameters ? count / 2 : count - 1;
    mSingleMode = mSampleCount <= 1;
}

SampleBrowser::~SampleBrowser()
{
    // Buttons deleted earlier were already set to null by onSmartComponentDeleted, so
    // RemoveListener is called only on those that still exist.
    for (DeclarativeUI::SmartComponent* button : {mCloseButton, mImportFolderButton, mImportSampleButton})
        if (button != nullptr)
            button->RemoveListener(this);
}

std::unique_ptr<SampleBrowser> SampleBrowser::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                     DeclarativeUI::SShared& shared)
{
    Settings settings;
    settings.defaultBank = RequiredText(shared, node, "default-bank");
    settings.defaultSample = RequiredText(shared, node, "default-sample");
    settings.defaultUserBank = RequiredText(shared, node, "default-user-bank");
    settings.bankSubfolder = XMLUtils::GetAttributeString(shared, "bank-subfolder", node, nullptr, "");
    if (const auto* additional = node->first_attribute("additional-parameters"))
        settings.additionalParameters = XMLUtils::ReadBoolAttribute(additional, name, shared);
    // Without a samples manager the root stays empty, and the check at the end of this method
    // refuses the browser.
    if (ISamplesManager* manager = shared.mSamplesManager)
        settings.rootFolder = manager->GetSamplesRootFolder();

    const std::vector<ParamId> ids = DeclarativeUI::ParametersAttributes::ReadParameterIds(node, name, shared);
    auto browser = std::make_unique<SampleBrowser>(name, shared.mGenerator, ids, std::move(settings));
    const int count = browser->mSampleCount;
    if (!browser->mSingleMode) {
        DeclarativeUI::IParameterController* selector = browser->ControllerAt(0);
        // The selector's value is used directly as a slot number, so it must offer exactly as many
        // items as there are slots.
        if (selector == nullptr || selector->GetItemCount() != count)
            Fail("Invalid correspondance between current slot discrete values and nb of samples.");
    }
    // Covers the sample paths only: index 0 in single mode, otherwise 1 up to and including count,
    // so 1 to 3 for three slots. The additional parameters behind them are not checked and may
    // lack a controller.
    const int first = browser->mSingleMode ? 0 : 1;
    const int last = browser->mSingleMode ? 0 : count;
    for (int i = first; i <= last; ++i) {
        DeclarativeUI::IParameterController* sample = browser->ControllerAt(i);
        if (sample == nullptr || !sample->IsDataParam())
            Fail("Sample path param must be a data.");
    }
    if (browser->mSettings.rootFolder.empty())
        Fail("sample root folder not defined.");
    return browser;
}

// ---- parameters -------------------------------------------------------------

DeclarativeUI::IParameterController* SampleBrowser::ControllerAt(int index)
{
    const auto& entries = GetEntries();
    // Null for an index out of range or an entry without a controller, so callers can use this to
    // ask whether an optional parameter exists.
    if (index < 0 || index >= static_cast<int>(entries.size()))
        return nullptr;
    return entries[static_cast<std::size_t>(index)].controller.get();
}

int SampleBrowser::IndexOfParam(ParamId id) const
{
    const auto& entries = GetEntries();
    // Entries without a controller are skipped, which is why UpdateViewFromModel can use the
    // controller at a returned index without a null check.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].controller != nullptr && entries[i].paramId == id)
            return static_cast<int>(i);
    return -1;
}

int SampleBrowser::GetCurrentSlot()
{
    if (mSingleMode)
        return 0;
    DeclarativeUI::IParameterController* selector = ControllerAt(0);
    const int slot = selector != nullptr ? selector->GetItemIndex() : 0;
    // A hostile state may hold any index: stay among the slots.
    return std::clamp(slot, 0, std::max(0, mSampleCount - 1));
}

// The selector takes index 0, so slot 2 has its path at index 3.
int SampleBrowser::CurrentSampleIndex() { return mSingleMode ? 0 : GetCurrentSlot() + 1; }

// The additional parameters follow the selector and all sample paths: with three slots, slot 2
// gives 2 + 3 + 1 = 6.
int SampleBrowser::CurrentAdditionalIndex() { return mSingleMode ? 1 : GetCurrentSlot() + mSampleCount + 1; }

void SampleBrowser::SetCurrentAdditional(float value)
{
    const int index = CurrentAdditionalIndex();
    // Does nothing when the layout has no additional parameter for this slot, so the id lookup is
    // never made with a missing index.
    if (ControllerAt(index) != nullptr)
        SetParamIdValue(GetParamIdFromIdx(index), false, value);
}

void SampleBrowser::UpdateViewFromModel(ParamId id)
{
    const int index = IndexOfParam(id);
    // The current slot's path is tested first because it moves the lists as well; the paths of
    // other slots, handled last, only announce their new name.
    if (index >= 0 && index == CurrentSampleIndex()) {
        ShowCurrentSample(index);
        return;
    }
    // A change of the selector, or in single mode a call without a parameter id, re-evaluates
    // everything, including the additional parameter.
    if ((!mSingleMode && index == 0) || (mSingleMode && id == DeclarativeUI::kNoParamId)) {
        ApplySlotChange();
        return;
    }
    if (!mSingleMode && index >= 1 && index <= mSampleCount) {
        const std::string text = ControllerAt(index)->GetValueAsString();
        // Receivers count slots from 0 while the paths start at index 1, hence the shift.
        EmitOwnedSignal(mFileNameChangedOnIdx, text.empty() ? std::string(kEmptyName) : Stem(text), index - 1);
    }
}

// Derives the loaded bank and sample from the path text, then refreshes the lists and announces
// the name. An empty text stands for the default sample. A path outside the samples root, or in a
// section that is neither factory nor user, keeps its own sample name but is shown under the
// default factory bank.
void SampleBrowser::ShowCurrentSample(int sampleIndex)
{
    DeclarativeUI::IParameterController* controller = ControllerAt(sampleIndex);
    const std::string text = controller != nullptr ? controller->GetValueAsString() : std::string();
    const std::string& root = mSettings.rootFolder;
    if (!text.empty()) {
        std::error_code error;
        // The root's own folder only: "/samples2/..." is not inside "/samples".
        const bool atBoundary = text.size() > root.size() && (text[root.size()] == '/' || root.back() == '/');
        // The boundary test comes first, so the prefix is only taken from a text longer than the
        // root. fs::equivalent then compares the folders on disk instead of their spelling; if it
        // reports an error, the path counts as outside the root.
        const bool inRoot = !root.empty() && atBoundary && fs::equivalent(text.substr(0, root.size()), root, error);
        if (inRoot && !error) {
            // With root "/samples", "/samples/User/Drums/kick.wav" gives sample "kick", bank
            // "Drums" and section "User". With a bank sub-folder "Kits" the path is
            // "/samples/User/Kits/Drums/kick.wav"; one more level is then climbed, and the stored
            // root becomes "User/Kits", the same form BankRoot builds.
            const fs::path relative(text.substr(root.size()));
            mLoadedSampleName = relative.stem().string();
            mLoadedBankName = relative.parent_path().filename().string();
            fs::path section = relative.parent_path().parent_path();
            if (!mSettings.bankSubfolder.empty())
                section = section.parent_path();
            mLoadedBankRoot = section.filename().string() +
                              (mSettings.bankSubfolder.empty() ? std::string() : "/" + mSettings.bankSubfolder);
            if (mLoadedBankRoot != BankRoot(true) && mLoadedBankRoot != BankRoot(false)) {
                mLoadedBankName = mSettings.defaultBank;
                mLoadedBankRoot = FactoryBankRoot();
            }
        } else {
            mLoadedSampleName = Stem(text);
            mLoadedBankName = mSettings.defaultBank;
            mLoadedBankRoot = FactoryBankRoot();
        }
    } else {
        // Without a default sample the loaded bank is left as it was and only the sample name
        // becomes empty.
        if (!mSettings.defaultSample.empty()) {
            mLoadedBankRoot = FactoryBankRoot();
            mLoadedBankName = mSettings.defaultBank;
        }
        mLoadedSampleName = mSettings.defaultSample;
    }
    // During a slot change with several slots the browsed bank is kept, so switching slots doesn't
    // pull the lists away from what the user is looking at. In all other cases the lists follow
    // the loaded sample.
    if (!(mUpdating && !mSingleMode))
        BrowseCurrentSampleBank();
    UpdateLists(false, false);
    const std::string shown = mLoadedSampleName.empty() ? std::string(kEmptyName) : mLoadedSampleName;
    EmitOwnedSignal(mFileNameChanged, shown);
    EmitOwnedSignal(mFileNameChangedOnIdx, shown, GetCurrentSlot());
}

void SampleBrowser::ApplySlotChange()
{
    // ShowCurrentSample reads this flag, so it has to be cleared on both ways out; left set, later
    // path changes would no longer move the lists when there are several slots.
    mUpdating = true;
    if (mSettings.additionalParameters) {
        DeclarativeUI::IParameterController* additional = ControllerAt(CurrentAdditionalIndex());
        // A missing controller counts as 1, which leads to the normal path display below.
        const float x = additional != nullptr ? additional->GetValue() : 1.0f;
        // Below one half the slot shows the default bank, whatever its path parameter holds; the
        // path isn't read and no name is announced.
        if (x < 0.5f) {
            mLoadedBankRoot = FactoryBankRoot();
            mLoadedBankName = mSettings.defaultBank;
            SetBrowsedBank(true, mSettings.defaultBank);
            UpdateLists(true, true);
            mUpdating = false;
            return;
        }
        // The additional parameter now asks for something other than the default bank, so the
        // lists are moved off it to the bank named "Factory". ShowCurrentSample may replace the
        // loaded bank again from the path, but with several slots the browsed bank stays as set
        // here.
        if (mLoadedBankName == mSettings.defaultBank && mLoadedBankRoot == FactoryBankRoot()) {
            mLoadedBankRoot = FactoryBankRoot();
            mLoadedBankName = "Factory";
            SetBrowsedBank(true, "Factory");
        }
    }
    ShowCurrentSample(CurrentSampleIndex());
    mUpdating = false;
}

// ---- browsing ---------------------------------------------------------------

std::string SampleBrowser::BankRoot(bool factory) const
{
    const std::string section = factory ? "Factory" : "User";
    return mSettings.bankSubfolder.empty() ? section : section + "/" + mSettings.bankSubfolder;
}

std::string SampleBrowser::UserBanksFolder() const { return mSettings.rootFolder + "/" + BankRoot(false); }

void SampleBrowser::SetBrowsedBank(bool factory, const std::string& name)
{
    mBrowsedBankRoot = BankRoot(factory);
    // Without a user list the factory list stays current even for a user bank.
    mCurrentBankList = factory || mUserBankList == nullptr ? mFactoryBankList : mUserBankList;
    mBrowsedBankName = name;
    if (mSwitching)
        EmitOwnedSignal(mSwitchedToFactoryBankList, factory ? 1 : 0);
    mSwitching = false;
}

void SampleBrowser::ViewFactoryBankList(bool factory)
{
    // Ends a loop through "SwitchedToFactoryBankList" connected back to here.
    if (mSwitching)
        return;
    mBrowsedBankRoot = BankRoot(factory);
    mCurrentBankList = factory || mUserBankList == nullptr ? mFactoryBankList : mUserBankList;
    // Returns to the bank last selected in that list, and falls back to the section's default bank
    // when the list has no selection or doesn't exist.
    const std::string selected = mCurrentBankList != nullptr ? mCurrentBankList->GetSelectedName() : std::string();
    mBrowsedBankName = !selected.empty() ? selected : factory ? mSettings.defaultBank : mSettings.defaultUserBank;
    UpdateLists(true, true);
}

void SampleBrowser::BrowseCurrentSampleBank()
{
    // Nothing has been loaded yet in this case; without it the empty root would count as the user
    // section.
    if (mSettings.additionalParameters && mLoadedBankRoot.empty() && mLoadedBankName.empty())
        SetBrowsedBank(true, mSettings.defaultBank);
    else
        SetBrowsedBank(mLoadedBankRoot == FactoryBankRoot(), mLoadedBankName);
}

// Brings both lists in line with the browsed bank. The banks go first, then the samples of the
// browsed bank; the two flags are passed on to the lists as their force argument.
void SampleBrowser::UpdateLists(bool forceBanks, bool forceSamples)
{
    if (mSettings.additionalParameters) {
        DeclarativeUI::IParameterController* additional = ControllerAt(CurrentAdditionalIndex());
        EmitOwnedSignal(mAdditionalDisplaySelected, additional != nullptr && additional->GetValue() != 0.0f ? 1 : 0);
    }
    if (mCurrentBankList != nullptr) {
        // The bank list gets the bare samples root because it adds section and sub-folder itself,
        // while the sample list below gets the complete bank folder.
        mCurrentBankList->SetListFolder(mSettings.rootFolder, forceBanks, true, false);
        mCurrentBankList->SelectItemByName(mBrowsedBankName);
    }
    mBrowsingFactory = mCurrentBankList != nullptr && mCurrentBankList == mFactoryBankList;
    if (mSampleList == nullptr)
        return;
    // The row for the default sample belongs to the default factory bank only, and only if a
    // default sample is named.
    const bool addDefault =
        mBrowsingFactory && mBrowsedBankName == mSettings.defaultBank && !mSettings.defaultSample.empty();
    mSampleList->SetListFolder(mSettings.rootFolder + "/" + mBrowsedBankRoot + "/" + mBrowsedBankName, forceSamples,
                               mBrowsingFactory, addDefault);
    // The loaded name is marked only in its own bank; otherwise a file of the same name in another
    // bank would look loaded.
    if (mBrowsedBankRoot == mLoadedBankRoot && mBrowsedBankName == mLoadedBankName)
        mSampleList->SelectItemByName(mLoadedSampleName);
    else
        mSampleList->SelectItemByName({});
}

void SampleBrowser::OnBankSelected(const std::string& name, bool)
{
    // Only the name changes; the section stays the one already browsed, since the row comes from
    // the current list.
    mBrowsedBankName = name;
    UpdateLists(false, false);
}

void SampleBrowser::OnMoveToSampleList()
{
    if (mSampleList == nullptr)
        return;
    // With nothing selected the first row is taken. In an empty list index 0 then fails the range
    // check below, and nothing is selected.
    if (mSampleList->GetSelectedIndex() == -1)
        mSampleList->SetSelectedIndex(0);
    const int64_t index = mSampleList->GetSelectedIndex();
    if (index >= 0 && index < static_cast<int64_t>(mSampleList->GetItems().size()))
        mSampleList->SelectItem(mSampleList->GetItems()[static_cast<std::size_t>(index)].get());
}

void SampleBrowser::OnMoveToBankList()
{
    if (mCurrentBankList == nullptr || mCurrentBankList->hasKeyboardFocus(false))
        return;
    // Set before the focus is handed over, because JUCE doesn't focus a component that doesn't
    // want it.
    mCurrentBankList->setWantsKeyboardFocus(true);
    DeclarativeUI::KeysRecord::Give(*mCurrentBankList);
}

// ---- choosing and stepping --------------------------------------------------------

void SampleBrowser::OnSampleSelected(const std::string& path, bool clear)
{
    const std::string value = clear ? std::string() : path;
    // Checked before the parameter is touched, so a path that is too long leaves the current
    // sample in place. Clearing has size 0 and always passes.
    if (value.size() > kMaxSamplePathBytes) {
        OLOG("sample", CLog::kError, "The selected sample path is too long to be loaded. (" + value + ").");
        ShowLoadingFailed("Sample path is too long.");
        return;
    }
    const int index = CurrentSampleIndex();
    if (ControllerAt(index) != nullptr)
        SetParamIdData(GetParamIdFromIdx(index), value.data(), static_cast<int32_t>(value.size()), true);
    // The browser takes the keyboard itself, so the next up or down key reaches its own keyPressed
    // and steps through the samples.
    if (!hasKeyboardFocus(false)) {
        setWantsKeyboardFocus(true);
        DeclarativeUI::KeysRecord::Give(*this);
    }
}

// Needs a current bank list and a valid index. SelectItem reports back through OnBankSelected,
// which refills the sample list at once, so StepToBank can test it for emptiness straight after.
void SampleBrowser::SelectBank(std::size_t index)
{
    const auto& banks = mCurrentBankList->GetItems();
    mCurrentBankList->SelectItem(banks[index].get());
    mCurrentBankList->SetSelectedIndex(static_cast<int64_t>(index));
}

void SampleBrowser::StepToBank(int direction)
{
    const std::size_t count = mCurrentBankList->GetItems().size();
    if (count == 0)
        return;
    const int64_t selected = mCurrentBankList->GetSelectedIndex();
    // The count is added before the modulo because the sum may be negative: from bank 0 of 4 going
    // back, (0 - 1 + 4) % 4 = 3. The casts to signed keep that sum from being computed as
    // unsigned. Without a selection the first bank is taken in either direction.
    auto bank = static_cast<int64_t>(selected < 0 ? 0 : (selected + direction + static_cast<int64_t>(count)) % static_cast<int64_t>(count));
    SelectBank(static_cast<std::size_t>(bank));
    // Empty banks are skipped, each tried once; going back stops at the first bank.
    for (std::size_t tries = 1; tries < count && mSampleList->GetItems().empty(); ++tries) {
        // Ends the search instead of wrapping round once more: going back from bank 2 with banks 1
        // and 0 empty, it stays at 0.
        if (direction < 0 && bank == 0)
            break;
        bank = (bank + direction + static_cast<int64_t>(count)) % static_cast<int64_t>(count);
        SelectBank(static_cast<std::size_t>(bank));
    }
}

// Steps from the selected sample and runs over into the neighbouring bank at either end. Needs
// both lists, otherwise it only restores the browsed bank.
void SampleBrowser::LoadRelativeSample(int step)
{
    // The step is meant from the loaded sample, so if the user has browsed elsewhere the lists
    // return to its bank first.
    if (mBrowsedBankRoot != mLoadedBankRoot || mBrowsedBankName != mLoadedBankName) {
        BrowseCurrentSampleBank();
        UpdateLists(false, false);
    }
    if (mSampleList == nullptr || mCurrentBankList == nullptr)
        return;
    // No selection is -1: a step forward gives 0, the first sample, while a step back gives -2 and
    // goes on to the previous bank.
    const int64_t target = mSampleList->GetSelectedIndex() + step;
    const auto count = static_cast<int64_t>(mSampleList->GetItems().size());
    if (target >= 0 && target < count) {
        mSampleList->SelectItem(mSampleList->GetItems()[static_cast<std::size_t>(target)].get());
        mSampleList->SetSelectedIndex(target);
        return;
    }
    StepToBank(target < 0 ? -1 : 1);
    const auto& samples = mSampleList->GetItems();
    if (samples.empty())
        return;
    // Going back enters the new bank at its last sample, going forward at its first, so stepping
    // reads as one continuous list.
    const std::size_t chosen = target < 0 ? samples.size() - 1 : 0;
    mSampleList->SelectItem(samples[chosen].get());
    mSampleList->SetSelectedIndex(static_cast<int64_t>(chosen));
}

// ---- adding -----------------------------------------------------------------

void SampleBrowser::AddFolder(const std::string& path, bool refresh)
{
    std::error_code error;
    if (!fs::is_directory(path, error)) {
        OLOG("sample", CLog::kError, path + " is not a valid folder path.");
        return;
    }
    fs::path source(path);
    // A path ending in a slash, such as "/x/Drums/", has an empty file name; its parent path is
    // "/x/Drums", which yields the bank name.
    if (!source.has_filename())
        source = source.parent_path();
    const std::string userFolder = UserBanksFolder();
    const std::string name = SampleFolderListing::FreeFolderName(userFolder, source.filename().string());
    const fs::path target = fs::path(userFolder) / name;
    fs::create_directories(target, error);
    if (error)
        OLOG("sample", CLog::kError, "Cannot create directory " + target.string() + ": " + error.message());
    const std::vector<std::string> extensions =
        mSampleList != nullptr ? mSampleList->GetAcceptedExtensions() : std::vector<std::string>{};
    for (const std::string& file : SampleFolderListing::SampleFiles(path, extensions)) {
        const fs::path destination = target / fs::path(file).filename();
        // Without copy options an existing destination is an error, so nothing is overwritten. A
        // failed file is logged and the others are still copied.
        if (!fs::copy_file(file, destination, error) || error)
            OLOG("sample", CLog::kError, "Cannot copy " + file + " to " + destination.string() + ": " + error.message());
    }
    SetBrowsedBank(false, name);
    if (refresh)
        UpdateLists(true, true);
}

void SampleBrowser::AddSample(const std::string& path, bool refresh, bool select)
{
    const std::string fileName = fs::path(path).filename().string();
    // Outside sound design mode factory banks aren't written to, so the import goes to the default
    // user bank and the lists will show that one.
    if (!GetSoundDesignMode().soundDesignMode && mBrowsedBankRoot == FactoryBankRoot())
        SetBrowsedBank(false, mSettings.defaultUserBank);
    const std::string folder = mSettings.rootFolder + "/" + mBrowsedBankRoot + "/" + mBrowsedBankName;
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        OLOG("sample", CLog::kError, "Cannot create directory " + folder + ": " + error.message());
        error.clear();
    }
    const std::string destination = (fs::path(folder) / SampleFolderListing::FreeFileName(folder, fileName)).string();
    if (!fs::copy_file(path, destination, error) || error)
        OLOG("sample", CLog::kError, "Cannot copy file " + path + " to " + destination + ": " + error.message());
    else if (select)
        OnSampleSelected(destination, false);
    // The folder may be the one already shown, so the sample list is forced to pick up the new
    // file.
    if (refresh)
        UpdateLists(false, true);
}

void SampleBrowser::AddMultipleSamples(const std::string& paths)
{
    const std::vector<std::string> parts = SplitPaths(paths);
    const std::vector<std::string> extensions =
        mSampleList != nullptr ? mSampleList->GetAcceptedExtensions() : std::vector<std::string>{};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::error_code error;
        // A path that can't be read is neither a directory nor a regular file, and is skipped
        // without stopping the rest.
        const fs::file_status status = fs::status(parts[i], error);
        if (fs::is_directory(status)) {
            AddFolder(parts[i], false);
        } else if (fs::is_regular_file(status)) {
            const std::string extension = DeclarativeUI::UIBuilderUtils::GetLowerCaseExtension(parts[i]);
            // Only the last entry is loaded, and only if it is an accepted file: "a.wav;b.wav"
            // loads b, while a folder in last place loads nothing. The lists are refreshed once,
            // after the loop.
            if (std::find(extensions.begin(), extensions.end(), extension) != extensions.end())
                AddSample(parts[i], false, i + 1 == parts.size());
        }
    }
    UpdateLists(true, true);
}

// ---- deleting -----------------------------------------------------------------

void SampleBrowser::OnBankDeleted(const std::string& name)
{
    // Factory banks can't be deleted because the user list must be the current one. The empty name
    // has to be refused: the folder built below would then be the whole user section.
    if (mCurrentBankList == nullptr || mCurrentBankList != mUserBankList || name.empty())
        return;
    const std::string folder = UserBanksFolder() + "/" + name + "/";
    const juce::File file(folder);
    if (!file.exists() || !file.deleteRecursively())
        return;
    // The browsed bank no longer exists, so browsing moves to the default user bank before the
    // lists are refilled.
    if (name == mBrowsedBankName) {
        SetBrowsedBank(false, mSettings.defaultUserBank);
        mCurrentBankList->SelectItemByName(mSettings.defaultUserBank);
    }
    if (name == mLoadedBankName) {
        mLoadedBankRoot = FactoryBankRoot();
        mLoadedBankName = mSettings.defaultBank;
        mLoadedSampleName.clear();
    }
    // The call comes from the bank list's own row deletion, so the refill waits for the message
    // loop instead of replacing rows in the middle of it. JUCE takes ownership of the message.
    postMessage(new SampleBrowserMessage(SampleBrowserMessage::BankDeleted));
    EmitOwnedSignal(mRemovedFolder, folder);
}

void SampleBrowser::OnSampleDeleted(const std::string& path)
{
    if (path.empty())
        return;
    const juce::File file(path);
    // Only files of the lists below the samples root are ever deleted.
    if (!file.isAChildOf(juce::File(mSettings.rootFolder)) || !file.exists() || !file.deleteRecursively())
        return;
    // Posted for the same reason as after deleting a bank: the sample list is rebuilt only after
    // its own call has ended.
    postMessage(new SampleBrowserMessage(SampleBrowserMessage::SampleDeleted));
    EmitOwnedSignal(mRemovedSample, path);
}

void SampleBrowser::handleMessage(const juce::Message& message)
{
    const auto* posted = dynamic_cast<const SampleBrowserMessage*>(&message);
    if (posted == nullptr)
        return;
    if (posted->GetKind() == SampleBrowserMessage::SampleDeleted)
        UpdateLists(false, true);
    else if (posted->GetKind() == SampleBrowserMessage::BankDeleted)
        ViewFactoryBankList(false);
}

void SampleBrowser::ShowLoadingFailed(const std::string& reason)
{
    // The popup is looked up in InitAfterAllGUILoaded; a failure before that isn't shown.
    if (mMessagePopup == nullptr)
        return;
    mMessagePopup->SetPopupType(IMessagePopup::Error);
    mMessagePopup->GetTitleComponent()->SetText("Loading failed");
    // Reads "Failed to load sample." without a reason, otherwise the reason follows a colon.
    mMessagePopup->SetMessage("Failed to load sample" + (reason.empty() ? std::string(".") : ": " + reason));
    mMessagePopup->SetButton(0, "Ok", [] { return true; }, true, true);
    mMessagePopup->Open();
}

// ---- panel ------------------------------------------------------------------

void SampleBrowser::UpdateAfterChildrenLoading()
{
    const std::string prefix = getName().toStdString();
    // Children are found by the browser's own name plus a fixed suffix. A child of the wrong type
    // casts to null and so counts as missing.
    mFactoryBankList = dynamic_cast<SampleBankList*>(FindChild(prefix + "_FactoryBankList", true));
    if (mFactoryBankList == nullptr)
        Fail("couldn't find sample factory bank list component.");
    mUserBankList = dynamic_cast<SampleBankList*>(FindChild(prefix + "_UserBankList", true));
    mSampleList = dynamic_cast<SampleList*>(FindChild(prefix + "_SampleList", true));
    if (mSampleList == nullptr)
        Fail("couldn't find sample list component.");
    mCloseButton = FindChild(prefix + "_Close", true);
    if (mCloseButton == nullptr)
        Fail("couldn't find close button.");
    mImportFolderButton = FindChild(prefix + "_ImportFolder", true);
    mImportSampleButton = FindChild(prefix + "_ImportSample", true);
    const bool anyImport = mImportFolderButton != nullptr || mImportSampleButton != nullptr;
    const bool allImports = mImportFolderButton != nullptr && mImportSampleButton != nullptr;
    // User samples are all or nothing: the user list with both import buttons, or none of the
    // three.
    if ((mUserBankList != nullptr && !allImports) || (mUserBankList == nullptr && anyImport))
        Fail("To support user sample, define all children " + prefix + "_UserBankList, " + prefix +
             "_ImportFolder, " + prefix + "_ImportSample. Define none of them to support only Factory samples");

    for (SampleBankList* list : {mFactoryBankList, mUserBankList}) {
        if (list == nullptr)
            continue;
        list->SetOwner(this);
        list->SetDefaultUserBankName(mSettings.defaultUserBank);
        list->SetBankSubfolder(mSettings.bankSubfolder);
        // Each list shows one section, so in the user list no factory rows come first and the
        // default user bank lands at index 0.
        list->SetShownBanks(list == mFactoryBankList, list == mUserBankList);
    }
    mSampleList->SetOwner(this);
    mSampleList->SetAdditionalItemName(mSettings.defaultSample);
    for (DeclarativeUI::SmartComponent* button : {mCloseButton, mImportFolderButton, mImportSampleButton})
        if (button != nullptr)
            button->AddListener(this);
    mCurrentBankList = mFactoryBankList;
}

void SampleBrowser::InitAfterAllGUILoaded(DeclarativeUI::SShared& shared)
{
    // Shows the stored sample at start-up; the lists must already be linked by
    // UpdateAfterChildrenLoading.
    UpdateViewFromModel(GetParamIdFromIdx(CurrentSampleIndex()));
    const auto found = shared.mComponents.find("MessagePopup");
    mMessagePopup = found != shared.mComponents.end() ? dynamic_cast<MessagePopup*>(found->second) : nullptr;
    if (mMessagePopup == nullptr)
        throw std::runtime_error("Mandatory component MessagePopup not found");
}

void SampleBrowser::Open()
{
    // A bank browsed earlier is kept when the panel is opened again. The forced update then reads
    // the folders anew, as they may have changed on disk meanwhile.
    if (mBrowsedBankRoot.empty() || mBrowsedBankName.empty())
        BrowseCurrentSampleBank();
    UpdateLists(true, true);
    SmartComponent::Open();
    // Comes after opening, since JUCE gives the keyboard only to a component that is showing.
    OnMoveToBankList();
}

void SampleBrowser::Close()
{
    // Gives up the wish for the keyboard that OnSampleSelected set.
    setWantsKeyboardFocus(false);
    SmartComponent::Close();
}

void SampleBrowser::OnCloseRequested(const std::string&) { Close(); }

bool SampleBrowser::keyPressed(const juce::KeyPress& key)
{
    if (key.getKeyCode() == juce::KeyPress::upKey) {
        LoadRelativeSample(-1);
        return true;
    }
    if (key.getKeyCode() == juce::KeyPress::downKey) {
        LoadRelativeSample(1);
        return true;
    }
    return false;
}

void SampleBrowser::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    // Absent import buttons are null, so a null component would otherwise match one of them.
    if (component == nullptr)
        return;
    if (component == mCloseButton)
        Close();
    else if (component == mImportFolderButton)
        EmitOwnedSignal(mOpenFolderNavigator);
    else if (component == mImportSampleButton)
        EmitOwnedSignal(mOpenFileNavigator);
}

void SampleBrowser::onSmartComponentDeleted(DeclarativeUI::SmartComponent* component)
{
    // The panel's own links (its parent) must not dangle either.
    ATopLevelComponent::onSmartComponentDeleted(component);
    // Keeps the destructor and the click handler from using a button that is gone.
    for (DeclarativeUI::SmartComponent** button : {&mCloseButton, &mImportFolderButton, &mImportSampleButton})
        if (*button == component)
            *button = nullptr;
}

// ---- signals and slots --------------------------------------------------------

bool SampleBrowser::RegisterSignalImpl(const std::string& name)
{
    using namespace DeclarativeUI;
    // The type given here has to match what is sent: this one carries a name alone, the next a
    // name and a slot number. Names not known here go to the base class.
    if (name == "FileNameChanged")
        return MakeOwnedSignal(mFileNameChanged, *this, name, e_void_string);
    if (name == "FileNameChangedOnIdx")
        return MakeOwnedSignal(mFileNameChangedOnIdx, *this, name, e_void_string_int);
    if (name == "OpenFolderNavigator")
        return MakeOwnedSignal(mOpenFolderNavigator, *this, name, e_void_void);
    if (name == "OpenFileNavigator")
        return MakeOwnedSignal(mOpenFileNavigator, *this, name, e_void_void);
    if (name == "RemovedSample")
        return MakeOwnedSignal(mRemovedSample, *this, name, e_void_string);
    if (name == "RemovedFolder")
        return MakeOwnedSignal(mRemovedFolder, *this, name, e_void_string);
    if (name == "SwitchedToFactoryBankList")
        return MakeOwnedSignal(mSwitchedToFactoryBankList, *this, name, e_void_int);
    if (name == "AdditionalDisplaySelected")
        return MakeOwnedSignal(mAdditionalDisplaySelected, *this, name, e_void_int);
    return SmartComponent::RegisterSignalImpl(name);
}

bool SampleBrowser::RegisterSlotImpl(const std::string& name)
{
    using namespace DeclarativeUI;
    using Text = std::function<void(const std::string&)>;
    using Number = std::function<void(int)>;
    using Plain = std::function<void()>;
    // The type constant and the function type must agree for each slot. Names not known here go to
    // the base class.
    if (name == "AddFolder") {
        RegisterSlot(name, e_void_string, Text([this](const std::string& path) { AddFolder(path, true); }));
    } else if (name == "AddSample") {
        RegisterSlot(name, e_void_string, Text([this](const std::string& path) { AddSample(path, true, true); }));
    } else if (name == "AddSamples") {
        RegisterSlot(name, e_void_string, Text([this](const std::string& paths) {
                         const std::vector<std::string> parts = SplitPaths(paths);
                         // A single path is loaded after the copy; with several, none is loaded
                         // and the lists are refreshed once at the end.
                         const bool single = parts.size() == 1;
                         for (const std::string& part : parts)
                             AddSample(part, single, single);
                         UpdateLists(false, true);
                     }));
    } else if (name == "AddMultipleSamples") {
        RegisterSlot(name, e_void_string, Text([this](const std::string& paths) { AddMultipleSamples(paths); }));
    } else if (name == "LoadPrevious") {
        RegisterSlot(name, e_void_void, Plain([this] { LoadRelativeSample(-1); }));
    } else if (name == "LoadNext") {
        RegisterSlot(name, e_void_void, Plain([this] { LoadRelativeSample(1); }));
    } else if (name == "LoadingFailed") {
        RegisterSlot(name, e_void_void, Plain([this] { ShowLoadingFailed({}); }));
    } else if (name == "LoadInSampleRoot") {
        RegisterSlot(name, e_void_string, Text([this](const std::string& text) {
                         std::vector<std::string> parts;
                         StringUtils::Split(text, parts, "/", true);
                         // Expects a bank and a sample separated by a slash; any other number of
                         // parts is ignored.
                         if (parts.size() != 2)
                             return;
                         OnBankSelected(parts[0], true);
                         OnSampleSelected(parts[1], parts[1] == mSettings.defaultSample);
                     }));
    } else if (name == "ViewFactoryBankList") {
        RegisterSlot(name, e_void_int, Number([this](int v) { ViewFactoryBankList(v > 0); }));
    } else if (name == "AdditionalParamTrigger") {
        RegisterSlot(name, e_void_int, Number([this](int v) {
                         if (mSettings.additionalParameters)
                             SetCurrentAdditional(v != 0 && mBrowsingFactory ? 0.0f : 1.0f);
                     }));
    } else if (name == "FactoryButtonClicked") {
        RegisterSlot(name, e_void_void, Plain([this] {
                         if (mSettings.additionalParameters && mFactoryBankList != nullptr)
                             SetCurrentAdditional(mFactoryBankList->GetSelectedName() == mSettings.defaultBank ? 0.0f
                                                                                                               : 1.0f);
                     }));
    } else {
        return SmartComponent::RegisterSlotImpl(name);
    }
    return true;
}

} // namespace Ondrel::JuceOndrelLib
