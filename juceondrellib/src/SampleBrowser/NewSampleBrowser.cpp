/*
 * Keeps apart the bank of the loaded sample, which UpdateViewFromModel derives from the
 * parameter's path, and the bank being browsed, which clicks, keys and the view switch move.
 * UpdateLists shows the browsed bank and highlights the loaded or cued sample only where the two
 * coincide. Choosing a sample writes its path to the active parameter. Setup runs in a fixed
 * order: Create checks the settings, UpdateAfterChildrenLoading finds the lists and buttons,
 * InitAfterAllGUILoaded takes over the parameter's value and finds the message popup.
 */
#include "SampleBrowser/NewSampleBrowser.h"
#include "DeclarativeUI/component/KeysRecord.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include <rapidxml/rapidxml.hpp>
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Samples/ISamplesManager.h"
#include "text/StringUtils.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "dialogs/MessagePopup.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace Ondrel::JuceOndrelLib {

namespace fs = std::filesystem;
using DeclarativeUI::kNoParamId;
using DeclarativeUI::ParamId;

namespace {

// NewSampleBankList spells out the same two folder names when it lists the banks, so they must
// change together.
constexpr const char* kFactory = "Factory";
constexpr const char* kUser = "User";

std::string RequiredText(DeclarativeUI::SShared& shared, const char* name, const rapidxml::xml_node<char>* node,
                         const rapidxml::xml_node<char>* style)
{
    // The test comes before the read because the read falls back to an empty text, which would
    // hide a missing attribute.
    XMLUtils::ThrowIfAttributeMissing(XMLUtils::GetAttribute(name, node, style), __FILE__, __LINE__, name, "");
    return XMLUtils::GetAttributeString(shared, name, node, style, "");
}

// Whether the first characters of path (as many as root has) name the root folder itself.
bool StartsInRoot(const std::string& path, const std::string& root)
{
    // With root "/S/smp" the first 6 characters of "/S/smp/User/A/k.wav" are compared.
    // equivalent() asks the file system whether both are the same folder, so another spelling of
    // it matches too, and the error code keeps it from throwing.
    std::error_code error;
    const std::string prefix = path.substr(0, std::min(path.size(), root.size()));
    // Neither existing: the sample counts as outside the root.
    return fs::equivalent(prefix, root, error) && !error;
}

// The index rules of the keys and of stepping (n rows, -1 for none).
int64_t NextOf(int64_t s, int64_t n) { return s == -1 ? 0 : (n > 0 ? (s + 1) % n : -1); }
// From the first row this gives -1, which SelectBank refuses; that ends a backward search.
int64_t PreviousOf(int64_t s) { return s == -1 ? 0 : (s > 0 ? s - 1 : -1); }
int64_t CurrentOf(int64_t s) { return s == -1 ? 0 : s; }
// Row 0 counts like no selection: with 8 rows both give 7. Any other index is kept. Without rows
// and selection the result is -1, which the caller's range test drops.
int64_t LastOf(int64_t s, int64_t n) { return s == -1 || s == 0 ? n - 1 : s; }

} // namespace

NewSampleBrowser::NewSampleBrowser(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                                   const std::vector<ParamId>& ids, Settings settings)
    : SmartComponent(name), IViewControlled(generator, ids, this), mSettings(std::move(settings))
{
    // The listener base has a name member of its own, hidden here by the parameter, hence the
    // qualified access.
    this->ISmartComponentListener::name = name;
}

NewSampleBrowser::~NewSampleBrowser()
{
    // The buttons were given this object as listener, so the registrations must end before it
    // does.
    UnregisterFromAll();
}

std::unique_ptr<NewSampleBrowser> NewSampleBrowser::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                           DeclarativeUI::SShared& shared)
{
    const auto parameters = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    Settings settings;
    std::vector<ParamId> ids = parameters.paramIds;
    // A single parameter is treated as a list of one, so the code below handles one case only.
    if (ids.empty() && parameters.paramId != kNoParamId)
        ids.push_back(parameters.paramId);
    // Ids and role names are paired by position, up to the shorter list. A role need only begin
    // with "sample-path", so several numbered ones all count as slots; "cue-sample-path" does not
    // begin with it.
    for (std::size_t i = 0; i < ids.size() && i < parameters.paramNames.size(); ++i) {
        const std::string& role = parameters.paramNames[i];
        if (role == "cue-sample-path")
            settings.cueId = ids[i];
        else if (role.rfind("sample-path", 0) == 0)
            settings.samplePathIds.push_back(ids[i]);
        else if (role == "current-sample")
            settings.selectorId = ids[i];
    }
    // The selector's index picks from this vector, so the order of the ids decides which slot is
    // which, not the order in the XML: ids 12 and 10 make 10 slot 0.
    std::sort(settings.samplePathIds.begin(), settings.samplePathIds.end());
    // Without a samples manager the root stays empty, and the last check of this method throws.
    if (ISamplesManager* samples = shared.mSamplesManager)
        settings.sampleRoot = samples->GetSamplesRootFolder();

    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    settings.defaultBank = RequiredText(shared, "default-bank", node, style);
    settings.defaultSample = RequiredText(shared, "default-sample", node, style);
    settings.defaultUserBank = RequiredText(shared, "default-user-bank", node, style);
    settings.bankSubfolder = XMLUtils::GetAttributeString(shared, "bank-subfolder", node, style, "");

    auto browser = std::make_unique<NewSampleBrowser>(name, shared.mGenerator, ids, settings);
    // The browser has to exist before these checks, because the parameter controllers are reached
    // through it; a throw destroys it again. The selector needs exactly one value for each sample
    // path: 4 values with 3 paths are refused.
    const Settings& set = browser->mSettings;
    if (set.selectorId != kNoParamId &&
        browser->GetParameterController(set.selectorId).GetItemCount() != static_cast<int>(set.samplePathIds.size()))
        throw CException("SampleBrowser : Invalid correspondance between current slot discrete values and nb of samples.",
                         __FILE__, __LINE__);
    for (const ParamId id : set.samplePathIds)
        if (!browser->GetParameterController(id).IsDataParam())
            throw CException("SampleBrowser : Sample path param must be a data.", __FILE__, __LINE__);
    // Every operation reads the active sample-path parameter: a browser without one has nothing to browse for.
    if (set.samplePathIds.empty())
        throw CException("SampleBrowser : no sample path parameter defined.", __FILE__, __LINE__);
    if (set.sampleRoot.empty())
        throw CException("SampleBrowser : sample root folder not defined.", __FILE__, __LINE__);
    return browser;
}

// --- binding -------------------------------------------------------------------------

void NewSampleBrowser::UpdateAfterChildrenLoading()
{
    // Children are looked up by this component's own name plus a suffix, so a browser named "Smp"
    // needs a "Smp_SampleList". A missing child and, for the lists, one of the wrong type end in
    // the same exception.
    const std::string name = getName().toStdString();
    const auto find = [&](const char* suffix, const char* missing) {
        DeclarativeUI::SmartComponent* child = FindChild(name + suffix, true);
        if (child == nullptr)
            throw CException(missing, __FILE__, __LINE__);
        return child;
    };
    const auto findList = [&](const char* suffix, const char* missing) {
        auto* list = dynamic_cast<NewSampleBankList*>(find(suffix, missing));
        if (list == nullptr)
            throw CException(missing, __FILE__, __LINE__);
        return list;
    };
    mBankLists[0] = findList("_FactoryBankList", "SampleBrowser : couldn't find sample factory bank list component.");
    mBankLists[1] = findList("_UserBankList", "SampleBrowser : couldn't find sample user bank list component.");
    // Only the first list runs in bank mode, and it shows factory and user banks together. The
    // "_UserBankList" one shows the registered folders.
    for (std::size_t i = 0; i < mBankLists.size(); ++i) {
        mBankLists[i]->mOwner = this;
        mBankLists[i]->mDefaultUserBank = mSettings.defaultUserBank;
        mBankLists[i]->mBankSubfolder = mSettings.bankSubfolder;
        mBankLists[i]->mBankMode = i == 0;
    }
    const char* noSampleList = "SampleBrowser : couldn't find sample list component.";
    mSampleList = dynamic_cast<NewSampleList*>(find("_SampleList", noSampleList));
    if (mSampleList == nullptr)
        throw CException(noSampleList, __FILE__, __LINE__);
    mSampleList->mOwner = this;
    mSampleList->mAdditionalItemName = mSettings.defaultSample;
    mCloseButton = find("_Close", "SampleBrowser : couldn't find close button.");
    mImportFolderButton = find("_ImportFolder", "SampleBrowser : couldn't find import folder button.");
    mImportSampleButton = find("_ImportSample", "SampleBrowser : couldn't find import sample button.");
    for (DeclarativeUI::SmartComponent* button : {mCloseButton, mImportFolderButton, mImportSampleButton})
        button->AddListener(this);
    // Gives the update and stepping methods a list to work on before any view switch.
    mCurrentBankList = mBankLists[0];
}

void NewSampleBrowser::InitAfterAllGUILoaded(DeclarativeUI::SShared& shared)
{
    // Takes the loaded bank and sample from the parameter once, so that a first Open already has a
    // place to start from.
    UpdateViewFromModel(GetActiveSampleParamId());
    const auto found = shared.mComponents.find("MessagePopup");
    mMessagePopup = found == shared.mComponents.end() ? nullptr : dynamic_cast<MessagePopup*>(found->second);
    if (mMessagePopup == nullptr)
        throw std::runtime_error("Mandatory component MessagePopup not found");
}

// A signal object is made when its name is registered here; an unknown name goes on to the base
// class.
bool NewSampleBrowser::RegisterSignalImpl(const std::string& name)
{
    using DeclarativeUI::MakeOwnedSignal;
    if (name == "FileNameChanged")
        return MakeOwnedSignal(mFileNameChanged, *this, name, DeclarativeUI::e_void_string);
    if (name == "SamplePathChanged")
        return MakeOwnedSignal(mSamplePathChanged, *this, name, DeclarativeUI::e_void_string);
    if (name == "OpenFolderNavigator")
        return MakeOwnedSignal(mOpenFolderNavigator, *this, name, DeclarativeUI::e_void_void);
    if (name == "OpenFileNavigator")
        return MakeOwnedSignal(mOpenFileNavigator, *this, name, DeclarativeUI::e_void_void);
    if (name == "RemovedSample")
        return MakeOwnedSignal(mRemovedSample, *this, name, DeclarativeUI::e_void_string);
    if (name == "RemovedFolder")
        return MakeOwnedSignal(mRemovedFolder, *this, name, DeclarativeUI::e_void_string);
    if (name == "SwitchedToFactoryBankList")
        return MakeOwnedSignal(mSwitchedToFactoryBankList, *this, name, DeclarativeUI::e_void_int);
    if (name == "SampleDoubleClicked")
        return MakeOwnedSignal(mSampleDoubleClicked, *this, name, DeclarativeUI::e_void_void);
    return SmartComponent::RegisterSignalImpl(name);
}

bool NewSampleBrowser::RegisterSlotImpl(const std::string& name)
{
    using TextSlot = std::function<void(const std::string&)>;
    using VoidSlot = std::function<void()>;
    using IntSlot = std::function<void(int)>;
    // The slots are grouped by signature, since the type tag given to RegisterSlot has to fit the
    // function. Each lambda holds a plain this, so the slots must not outlive the browser.
    const std::pair<const char*, TextSlot> textSlots[] = {
        {"AddFolder", [this](const std::string& path) { AddFolder(path, true); }},
        {"AddSample", [this](const std::string& path) { AddSample(path, true, true); }},
        {"AddSamples", [this](const std::string& list) { AddSamples(list); }},
        {"AddMultipleSamples", [this](const std::string& list) { AddMultipleSamples(list); }},
        {"LoadInSampleRoot", [this](const std::string& text) { LoadInSampleRoot(text); }},
    };
    for (const auto& [slotName, slot] : textSlots)
        if (name == slotName) {
            RegisterSlot(name, DeclarativeUI::e_void_string, slot);
            return true;
        }
    const std::pair<const char*, VoidSlot> voidSlots[] = {
        {"LoadPrevious", [this] { LoadRelativeSample(-1, true); }},
        {"LoadNext", [this] { LoadRelativeSample(1, true); }},
        {"LoadingFailed", [this] { ShowLoadingFailed({}); }},
        {"CloseBrowser", [this] { Close(); }},
        {"ClearSelection", [this] { ClearLoadedSample(); }},
    };
    for (const auto& [slotName, slot] : voidSlots)
        if (name == slotName) {
            RegisterSlot(name, DeclarativeUI::e_void_void, slot);
            return true;
        }
    if (name == "ViewFactoryBankList") {
        RegisterSlot(name, DeclarativeUI::e_void_int, IntSlot([this](int value) { ViewFactoryBankList(value); }));
        return true;
    }
    return SmartComponent::RegisterSlotImpl(name);
}

// --- loaded state --------------------------------------------------------------------------

ParamId NewSampleBrowser::GetActiveSampleParamId()
{
    const auto& ids = mSettings.samplePathIds;
    if (ids.empty())
        return kNoParamId;
    if (mSettings.selectorId == kNoParamId)
        return ids.front();
    // An index outside the slots falls back to the first one: with 3 paths, 1 gives ids[1], while
    // -1 and 3 give ids[0].
    const int index = GetParameterController(mSettings.selectorId).GetItemIndex();
    return index >= 0 && index < static_cast<int>(ids.size()) ? ids[static_cast<std::size_t>(index)] : ids.front();
}

// Gives "User" or, with a sub-folder, "User/Kits". The result is compared as text with
// mLoadedBankFolder, so UpdateViewFromModel has to build its value with the same "/" and the same
// order.
std::string NewSampleBrowser::BankFolder(bool factory) const
{
    std::string folder = factory ? kFactory : kUser;
    if (!mSettings.bankSubfolder.empty())
        folder += "/" + mSettings.bankSubfolder;
    return folder;
}

std::string NewSampleBrowser::UserBanksFolder() const { return mSettings.sampleRoot + "/" + BankFolder(false); }

void NewSampleBrowser::EmitText(const std::unique_ptr<DeclarativeUI::NamedSignal<void(const std::string&)>>& signal,
                                const std::string& text)
{
    DeclarativeUI::EmitOwnedSignal(signal, text);
}

void NewSampleBrowser::UpdateViewFromModel(ParamId id)
{
    const ParamId active = GetActiveSampleParamId();
    // A change of the selector means another slot is active now, so the method runs again for that
    // slot's parameter. Changes of slots that are not active are dropped below.
    if (id == mSettings.selectorId && id != kNoParamId) {
        UpdateViewFromModel(active);
        return;
    }
    const bool isCue = id == mSettings.cueId && id != kNoParamId;
    if (id != active && !isCue)
        return;
    const std::string path = GetParameterController(id).GetValueAsString();
    const std::string& root = mSettings.sampleRoot;
    const bool hasSubfolder = !mSettings.bankSubfolder.empty();
    if (!path.empty()) {
        const bool underRoot = StartsInRoot(path, root);
        (isCue ? mCueSamplePath : mLoadedSamplePath) = path;
        // With root "/S" and sub-folder "Kits", "/S/User/Kits/B1/kick.wav" gives bank "B1",
        // bankRoot "/S/User/Kits" and loaded folder "User/Kits", equal to BankFolder(false).
        // Without a sub-folder, "/S/User/B1/kick.wav" gives "B1" and "User".
        fs::path bank = fs::path(path).parent_path();
        // In folder mode a sample may lie deeper than the registered folder, and mDepth says by
        // how many levels. "/F/drums/deep/kick.wav" with depth 1 climbs to "/F/drums". The full
        // path is kept as the name, because the sample list gets it as its folder.
        if (mFolderMode) {
            for (int64_t level = 0; level < mDepth && bank.has_parent_path(); ++level)
                bank = bank.parent_path();
            mLoadedBankName = bank.string();
        } else {
            mLoadedBankName = bank.filename().string();
        }
        const fs::path bankRoot = bank.parent_path();
        if (hasSubfolder)
            mLoadedBankFolder = mFolderMode ? bankRoot.string()
                                            : bankRoot.parent_path().filename().string() + "/" + mSettings.bankSubfolder;
        else
            // Taken from the path with a cue parameter too: the highlight compares it with the browsed folder.
            mLoadedBankFolder = bankRoot.filename().string();
        // A sample under the root but in neither bank folder, such as one in "/S/Other/B1", has no
        // row in the lists, so the default factory bank stands in for it.
        if (underRoot && mLoadedBankFolder != BankFolder(true) && mLoadedBankFolder != BankFolder(false)) {
            mLoadedBankName = mSettings.defaultBank;
            mLoadedBankFolder = BankFolder(true);
        }
    } else {
        // An empty path stands for the default sample, which belongs to the default factory bank.
        // An empty cue path must not replace the loaded sample, hence the test of id below.
        if (!mSettings.defaultSample.empty()) {
            mLoadedBankFolder = BankFolder(true);
            mLoadedBankName = mSettings.defaultBank;
        }
        if (id == active)
            mLoadedSamplePath = mSettings.defaultSample;
    }
    // A cue only moves the highlight; the name and path signals are about the loaded sample.
    if (isCue) {
        UpdateLists(false, false, false, true);
        return;
    }
    UpdateLists(false, false, false, false);
    // "/S/User/B1/kick.wav" is announced as "kick". With nothing loaded the name is "Empty" and no
    // path is sent.
    EmitText(mFileNameChanged,
             mLoadedSamplePath.empty() ? std::string("Empty") : fs::path(mLoadedSamplePath).stem().string());
    if (!mLoadedSamplePath.empty())
        EmitText(mSamplePathChanged, mLoadedSamplePath);
}

void NewSampleBrowser::ClearLoadedSample()
{
    // Only the view's own path is emptied; the parameter is not written here.
    mLoadedSamplePath.clear();
    UpdateLists(true, true, true, false);
}

// The first two flags pass on a refresh to the bank and the sample list, fillSamples says whether
// the sample list gets its folder set at all, and cue picks which path to highlight.
void NewSampleBrowser::UpdateLists(bool refreshBanks, bool refreshSamples, bool fillSamples, bool cue)
{
    const std::string bank = mBrowsedBankName.empty() ? mSettings.defaultBank : mBrowsedBankName;
    if (mCurrentBankList != nullptr) {
        mCurrentBankList->SetFolder(mSettings.sampleRoot, refreshBanks, true, false);
        mCurrentBankList->SelectItemByName(bank, false);
        // The flag is read off the row just selected and has to be known before the samples are
        // filled, since the default entry depends on it.
        if (const NewSampleBrowserItem* selected = mCurrentBankList->GetSelectedBankItem())
            mBrowsedBankIsFactory = selected->mProtected;
    }
    if (mSampleList == nullptr)
        return;
    if (fillSamples) {
        if (mFolderMode) {
            mSampleList->SetFolder(bank, refreshSamples, false, false);
        } else {
            // The extra entry for the default sample appears in the default factory bank only, and
            // only if such a sample is configured.
            const bool offerDefault =
                mBrowsedBankIsFactory && bank == mSettings.defaultBank && !mSettings.defaultSample.empty();
            mSampleList->SetFolder(mSettings.sampleRoot + "/" + mBrowsedBankFolder + "/" + bank, refreshSamples,
                                   mBrowsedBankIsFactory, offerDefault);
        }
    }
    // A factory and a user bank can share a name, so the parent folders must agree before the
    // names are compared; otherwise the highlight could land in the wrong bank. A cue leaves the
    // present selection alone when it does not belong here.
    if (!mFolderMode && mBrowsedBankFolder != mLoadedBankFolder) {
        if (!cue)
            mSampleList->ClearSelection();
        return;
    }
    if (mLoadedBankName == bank)
        mSampleList->SelectItemByName(cue ? mCueSamplePath : mLoadedSamplePath, cue);
    else if (!cue)
        mSampleList->ClearSelection();
}

// --- choosing ---------------------------------------------------------------------------------

void NewSampleBrowser::LoadSample(const std::string& path, bool clear, int64_t depth)
{
    // Set before the parameter is written, because UpdateViewFromModel uses the depth to climb
    // from the sample to its folder.
    mDepth = depth;
    std::string value;
    // Clearing writes a value of length 0, which UpdateViewFromModel reads as the default sample.
    // The limit counts bytes, not characters; a path of exactly kMaxSamplePathBytes still passes,
    // and a longer one is reported without being written.
    if (!clear) {
        if (path.size() > kMaxSamplePathBytes) {
            OLOG("sample", CLog::kError, "The selected sample path is too long to be loaded. (" + path + ").");
            ShowLoadingFailed("Sample path is too long.");
            return;
        }
        value = path;
    }
    SetParamIdData(GetActiveSampleParamId(), value.data(), static_cast<int32_t>(value.size()), true);
}

// Works like LoadSample but writes the cue parameter, so the loaded sample stays as it is during a
// preview.
void NewSampleBrowser::LoadCueSample(const std::string& path, int64_t depth)
{
    mDepth = depth;
    if (path.size() > kMaxSamplePathBytes) {
        OLOG("sample", CLog::kError, "The selected sample path is too long to be loaded. (" + path + ").");
        ShowLoadingFailed("Sample path is too long.");
        return;
    }
    // Without a cue parameter a preview writes nothing; the keyboard still comes here.
    if (mSettings.cueId != kNoParamId)
        SetParamIdData(mSettings.cueId, path.data(), static_cast<int32_t>(path.size()), true);
    GrabBrowserFocus();
}

void NewSampleBrowser::ShowLoadingFailed(const std::string& reason)
{
    if (mMessagePopup == nullptr)
        return;
    mMessagePopup->SetPopupType(IMessagePopup::Error);
    if (DeclarativeUI::SmartComponent* title = mMessagePopup->GetTitleComponent())
        title->SetText("Loading failed");
    // An empty reason gives "Failed to load sample."; otherwise the reason follows a colon.
    mMessagePopup->SetMessage("Failed to load sample" + (reason.empty() ? std::string(".") : ": " + reason));
    mMessagePopup->SetButton(0, "Ok", [] { return true; }, true, true);
    mMessagePopup->Open();
}

void NewSampleBrowser::GrabBrowserFocus()
{
    if (hasKeyboardFocus(false))
        return;
    // JUCE gives the focus only to components that want it, and Close switched that off, so it is
    // switched on before the keys are asked for.
    setWantsKeyboardFocus(true);
    DeclarativeUI::KeysRecord::Give(*this);
}

// --- browsing ----------------------------------------------------------------------------------

void NewSampleBrowser::SetBrowsedBank(bool factory, const std::string& name)
{
    mBrowsedBankFolder = BankFolder(factory);
    mCurrentBankList = GetBankList(mFolderMode);
    mBrowsedBankName = name;
    // The flag is up during the emission because the signal may come straight back into
    // ViewFactoryBankList, which then takes over the mode only and leaves the bank just set alone.
    mSwitching = true;
    DeclarativeUI::EmitOwnedSignal(mSwitchedToFactoryBankList, factory ? 1 : 0);
    mSwitching = false;
}

void NewSampleBrowser::ViewFactoryBankList(int value)
{
    // Zero means the registered folders, shown as a tree. A positive value means bank mode at the
    // factory root; a negative one would keep bank mode but browse the user root.
    mFolderMode = value == 0;
    if (mSampleList != nullptr)
        mSampleList->mTreeMode = value == 0;
    // The browser's own "SwitchedToFactoryBankList" came back through the GUI's connection.
    if (mSwitching)
        return;
    const std::string root = BankFolder(value > 0);
    NewSampleBankList* list = GetBankList(mFolderMode);
    std::string name = mCurrentBankList != nullptr ? mCurrentBankList->GetSelectedName() : std::string();
    if (name.empty())
        name = value > 0 ? mSettings.defaultBank : mSettings.defaultUserBank;
    // Root, list and name all unchanged means there is nothing to rebuild.
    if (mBrowsedBankFolder == root && list == mCurrentBankList && mBrowsedBankName == name)
        return;
    mBrowsedBankFolder = root;
    mCurrentBankList = list;
    mBrowsedBankName = name;
    UpdateLists(true, true, true, false);
}

void NewSampleBrowser::OnBankSelected(const std::string& name, bool factory)
{
    mBrowsedBankName = name;
    mBrowsedBankFolder = BankFolder(factory);
    // Only the samples are filled anew. The bank rows need no refresh for a mere selection, and
    // this call comes from within one of them being selected.
    UpdateLists(false, false, true, false);
}

void NewSampleBrowser::OnMoveToSampleList()
{
    if (mSampleList == nullptr)
        return;
    // Without a selection the first row is taken; the range test afterwards covers an empty list.
    if (mSampleList->GetSelectedIndex(true) == -1)
        mSampleList->SetSelectedIndex(0, true);
    const int64_t index = mSampleList->GetSelectedIndex(true);
    if (index >= 0 && index < static_cast<int64_t>(mSampleList->GetItems().size()))
        mSampleList->ItemSelected(mSampleList->GetItems()[static_cast<std::size_t>(index)].get(), true);
}

void NewSampleBrowser::OnMoveToBankList()
{
    if (mCurrentBankList == nullptr || mCurrentBankList->hasKeyboardFocus(false))
        return;
    // The earlier setting is saved before it is overwritten.
    mCurrentBankList->mFocusFlag = mCurrentBankList->getWantsKeyboardFocus();
    mCurrentBankList->setWantsKeyboardFocus(true);
    DeclarativeUI::KeysRecord::Give(*mCurrentBankList);
}

void NewSampleBrowser::OnItemDoubleClicked(const std::string&)
{
    // The browser is hidden before the signal goes out, so its receivers find it closed.
    Close();
    DeclarativeUI::EmitOwnedSignal(mSampleDoubleClicked);
}

// Needs a current bank list. ItemSelected reaches OnBankSelected, so the sample list holds the new
// bank's samples when this returns. An index out of range, such as the -1 of PreviousOf, changes
// nothing and gives false.
bool NewSampleBrowser::SelectBank(int64_t index, bool notify)
{
    const auto& banks = mCurrentBankList->GetItems();
    if (index < 0 || index >= static_cast<int64_t>(banks.size()))
        return false;
    mCurrentBankList->ItemSelected(banks[static_cast<std::size_t>(index)].get(), notify);
    mCurrentBankList->SetSelectedIndex(index);
    return true;
}

void NewSampleBrowser::StepBank(int direction, bool notify)
{
    const auto bankCount = static_cast<int64_t>(mCurrentBankList->GetItems().size());
    const int64_t selected = mCurrentBankList->GetSelectedIndex();
    // The first step back wraps from bank 0 to the last one, unlike the steps of the loop below,
    // which stop at the first bank.
    int64_t index = direction < 0 ? (selected == -1 ? 0 : (selected == 0 ? bankCount - 1 : selected - 1))
                                  : NextOf(selected, bankCount);
    if (!SelectBank(index, notify))
        return;
    // Empty banks are passed over: backwards as far as the first bank, forwards round.
    for (int64_t tries = 0; mSampleList->GetItems().empty() && tries <= bankCount; ++tries) {
        // Read again in each round, as SelectBank has just moved it. The count of tries ends the
        // search when all banks are empty.
        const int64_t current = mCurrentBankList->GetSelectedIndex();
        index = direction < 0 ? PreviousOf(current) : NextOf(current, bankCount);
        if (!SelectBank(index, notify))
            return;
    }
}

void NewSampleBrowser::LoadRelativeSample(int delta, bool notify)
{
    if (mSampleList == nullptr || mCurrentBankList == nullptr)
        return;
    int64_t s = mSampleList->GetSelectedIndex(notify);
    // Nothing selected means another bank may be on view, so browsing returns to the loaded bank,
    // where UpdateLists can select the loaded sample, and the step starts from there.
    if (s == -1) {
        mBrowsedBankFolder = mLoadedBankFolder;
        mBrowsedBankName = mLoadedBankName;
        UpdateLists(true, true, true, false);
        s = mSampleList->GetSelectedIndex(notify);
    }
    const auto count = static_cast<int64_t>(mSampleList->GetItems().size());
    int64_t index = s + delta;
    // Past either end the step goes on in the next bank. With 8 samples, Down on 7 moves one bank
    // on and takes its first sample; Up on 0 moves one bank back and takes the last. If the only
    // bank wraps onto itself, row 0 is still selected, and LastOf then gives 7.
    if (s + delta < 0) {
        StepBank(-1, notify);
        index = LastOf(mSampleList->GetSelectedIndex(false), static_cast<int64_t>(mSampleList->GetItems().size()));
    } else if (s + delta >= count) {
        StepBank(1, notify);
        index = NextOf(mSampleList->GetSelectedIndex(notify), static_cast<int64_t>(mSampleList->GetItems().size()));
    }
    // Fetched after the bank step, since the list may hold other samples now. If every bank was
    // empty, the range test lets nothing be selected.
    const auto& samples = mSampleList->GetItems();
    if (index >= 0 && index < static_cast<int64_t>(samples.size())) {
        mSampleList->ItemSelected(samples[static_cast<std::size_t>(index)].get(), notify);
        mSampleList->SetSelectedIndex(index, notify);
    }
}

void NewSampleBrowser::LoadInSampleRoot(const std::string& text)
{
    std::vector<std::string> parts;
    StringUtils::Split(text, parts, "/", false); // empty pieces dropped
    // Exactly two pieces are accepted: "B1/kick" names a factory bank and a sample, while "B1" or
    // "A/B/C" is ignored. A second piece equal to the default sample clears the parameter.
    if (parts.size() != 2)
        return;
    OnBankSelected(parts[0], true);
    LoadSample(parts[1], parts[1] == mSettings.defaultSample, 0);
}

bool NewSampleBrowser::keyPressed(const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    // Escape does not return here: the key still goes to the sample list in folder mode, and is
    // reported as unhandled otherwise.
    if (code == juce::KeyPress::escapeKey)
        Close();
    if (mFolderMode)
        return mSampleList != nullptr && mSampleList->keyPressed(key);
    if (code == juce::KeyPress::returnKey) {
        if (mSampleList != nullptr && mCurrentBankList != nullptr) {
            // Return takes the selected sample again, or the first one if none is selected. In an
            // empty list index 0 is already out of range and nothing happens.
            const int64_t index = CurrentOf(mSampleList->GetSelectedIndex(false));
            const auto& samples = mSampleList->GetItems();
            if (index < static_cast<int64_t>(samples.size())) {
                mSampleList->ItemSelected(samples[static_cast<std::size_t>(index)].get(), true);
                mSampleList->SetSelectedIndex(index, true);
            }
        }
        return true;
    }
    if (code == juce::KeyPress::upKey || code == juce::KeyPress::downKey || code == juce::KeyPress::rightKey) {
        // Up and Down step by one; Right passes 0 and so selects the current sample again. These
        // keys pass notify as false, whereas Return and the LoadPrevious and LoadNext slots pass
        // true.
        LoadRelativeSample(code == juce::KeyPress::upKey ? -1 : (code == juce::KeyPress::downKey ? 1 : 0), false);
        return true;
    }
    return false;
}

void NewSampleBrowser::Open()
{
    // Each opening starts at the loaded sample's bank, whatever was browsed before. The browser
    // asks for the keys last, once it is visible, so it holds them rather than the bank list.
    mBrowsedBankFolder = mLoadedBankFolder;
    mBrowsedBankName = mLoadedBankName;
    UpdateLists(true, true, true, false);
    OnMoveToBankList();
    setVisible(true);
    GrabBrowserFocus();
}

void NewSampleBrowser::Close()
{
    // Hidden, it must not take the keyboard; GrabBrowserFocus turns this on again.
    setWantsKeyboardFocus(false);
    setVisible(false);
}

void NewSampleBrowser::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    if (component == nullptr)
        return;
    if (component == mCloseButton)
        Close();
    else if (component == mImportFolderButton)
        DeclarativeUI::EmitOwnedSignal(mOpenFolderNavigator);
    else if (component == mImportSampleButton)
        DeclarativeUI::EmitOwnedSignal(mOpenFileNavigator);
}

void NewSampleBrowser::onSmartComponentDeleted(DeclarativeUI::SmartComponent* component)
{
    // A button deleted before the browser is forgotten, so no dangling pointer is kept for the
    // comparisons in onSmartComponentClicked.
    for (DeclarativeUI::SmartComponent** button : {&mCloseButton, &mImportFolderButton, &mImportSampleButton})
        if (*button == component)
            *button = nullptr;
}

void NewSampleBrowser::handleMessage(const juce::Message& message)
{
    const auto* posted = dynamic_cast<const NewSampleBrowserMessage*>(&message);
    if (posted == nullptr)
        return;
    // JUCE delivers posted messages later from the message loop, so the lists are rebuilt outside
    // the call that posted them. A deleted sample refreshes the samples, a deleted bank the banks;
    // in both cases the sample list is filled again.
    if (posted->kind == NewSampleBrowserMessage::SampleDeleted)
        UpdateLists(false, true, true, false);
    else if (posted->kind == NewSampleBrowserMessage::BankDeleted)
        UpdateLists(true, false, true, false);
}

} // namespace Ondrel::JuceOndrelLib
