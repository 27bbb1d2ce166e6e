/*
 * Lets the user pick a file, several files or a folder in a dialog, checks the choice and
 * announces it by signals. Clicks and slots lead to Open, which fills in a request and hands the
 * result to ApplyChoice. That stores the surrounding folder in the bound parameter, and
 * UpdateViewFromModel reads such a block back as the folder where a later dialog starts. Create
 * has to read the selector's name before the children finish loading, because the selector is
 * looked up at that point.
 */
#include "widgets/files/FileNavigator.h"

#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "files/PathUtils.h"
#include "Utils/FileDialogRunner.h"

#include <boost/filesystem/operations.hpp>
#include <boost/filesystem/path.hpp>
#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cstring>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::kNoParamId;

namespace {

std::string ValueOf(const rapidxml::xml_attribute<char>* attribute)
{
    // Uses the stored length, so the value need not end in a zero byte.
    return {attribute->value(), attribute->value_size()};
}

// An empty path or a failed lookup counts as "not there"; the error code keeps the lookup from
// throwing. IsFolder works the same way.
bool Exists(const std::string& path)
{
    boost::system::error_code error;
    return !path.empty() && boost::filesystem::exists(path, error);
}

bool IsFolder(const std::string& path)
{
    boost::system::error_code error;
    return !path.empty() && boost::filesystem::is_directory(path, error);
}

} // namespace

// mLastFolder is copied from mDefaultFolder, which relies on the header declaring mDefaultFolder
// first. A "default-path" found later in Create replaces mDefaultFolder alone, so mLastFolder
// stays at the home folder until a stored one arrives.
FileNavigator::FileNavigator(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                             const std::vector<DeclarativeUI::ParamId>& ids)
    : SmartComponent(name), IViewControlled(generator, ids, this),
      mDefaultFolder(juce::File::getSpecialLocation(juce::File::userHomeDirectory)), mLastFolder(mDefaultFolder)
{
}

// The selector was given a pointer to this object as its listener, so it must be withdrawn before
// the object goes.
FileNavigator::~FileNavigator()
{
    if (mSelector != nullptr)
        mSelector->RemoveListener(this);
}

std::unique_ptr<FileNavigator> FileNavigator::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                     DeclarativeUI::SShared& shared)
{
    std::vector<DeclarativeUI::ParamId> ids;
    if (node->first_attribute("param") != nullptr) {
        const auto parameters = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
        // One id is kept: the single one if set, else the first of the list. With no single id and
        // a list of 7 and 9, the navigator binds to 7.
        ids.push_back(parameters.paramId != kNoParamId || parameters.paramIds.empty() ? parameters.paramId
                                                                                      : parameters.paramIds.front());
    }
    auto navigator = std::make_unique<FileNavigator>(name, shared.mGenerator, ids);
    if (const auto* wildcard = node->first_attribute("wildcard"))
        navigator->mWildcard = ValueOf(wildcard);

    std::string programData;
    PathUtils::GetSpecialFolder(0, programData);
    // Set before the loop below so that a "default-path" can use it. It goes into the shared
    // constants and stays there after this call.
    shared.mStringConstants["__PROGRAM_DATA__"] = programData;

    // The attribute may be repeated: the paths are tried in order and the first that exists wins.
    // If none does, the home folder stays.
    for (const auto* attribute = node->first_attribute("default-path"); attribute != nullptr;
         attribute = attribute->next_attribute("default-path")) {
        const std::string path = shared.ReplaceConstants(ValueOf(attribute));
        if (Exists(path)) {
            navigator->mDefaultFolder = juce::File(path);
            break;
        }
    }
    const auto replace = [&](const char* attributeName, std::string& field) {
        if (const auto* attribute = node->first_attribute(attributeName))
            field = shared.ReplaceConstants(ValueOf(attribute));
    };
    replace("file-navigator-title", navigator->mFileTitle);
    replace("multifile-navigator-title", navigator->mMultiFileTitle);
    replace("folder-navigator-title", navigator->mFolderTitle);
    replace("selector-name", navigator->mSelectorName);
    return navigator;
}

void FileNavigator::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    if (mSelectorName.empty())
        return;
    mSelector = FindChild(mSelectorName, false);
    if (mSelector != nullptr)
        mSelector->AddListener(this);
}

void FileNavigator::UpdateViewFromModel(DeclarativeUI::ParamId id)
{
    if (id == kNoParamId || !HasController())
        return;
    DeclarativeUI::IParameterController& controller = GetParameterController(id);
    if (!controller.IsDataParam())
        return;
    const auto [bytes, size] = controller.GetData();
    if (bytes == nullptr || size <= 0)
        return;
    // A full block carries no terminator: the text stops at the block's end.
    const auto* text = static_cast<const char*>(bytes);
    const std::string folder(text, strnlen(text, static_cast<std::size_t>(size)));
    // A block that starts with a zero byte holds no folder yet, so the earlier start folder is
    // kept.
    if (!folder.empty())
        mLastFolder = juce::File(folder);
}

void FileNavigator::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    if (component != nullptr && component == mSelector)
        OpenFileBrowser(true);
}

void FileNavigator::OpenFileBrowser(bool emit)
{
    Open(Mode::File, emit);
}

void FileNavigator::OpenMultiFileBrowser(bool emit)
{
    Open(Mode::MultiFile, emit);
}

void FileNavigator::OpenFolderBrowser(bool emit)
{
    Open(Mode::Folder, emit);
}

void FileNavigator::Open(Mode mode, bool emit)
{
    using Flags = juce::FileBrowserComponent::FileChooserFlags;
    FileDialogRunner::Request request;
    // ApplyChoice does not set mLastFolder itself; that changes only when UpdateViewFromModel
    // reads the parameter.
    request.start = mUseDefaultPath ? mDefaultFolder : mLastFolder;
    request.patterns = mWildcard;
    switch (mode) {
    case Mode::File:
        request.title = mFileTitle;
        request.flags = Flags::openMode | Flags::canSelectFiles;
        break;
    case Mode::MultiFile:
        request.title = mMultiFileTitle;
        request.flags = Flags::openMode | Flags::canSelectFiles | Flags::canSelectMultipleItems;
        break;
    case Mode::Folder:
        request.title = mFolderTitle;
        request.flags = Flags::openMode | Flags::canSelectDirectories;
        break;
    }
    // The callback may run after the navigator has been deleted; the safe pointer is null by then
    // and the choice is dropped.
    juce::Component::SafePointer<FileNavigator> alive(this);
    FileDialogRunner::Show(request, [alive, mode, emit](const juce::Array<juce::File>& results) {
        if (alive != nullptr)
            alive->ApplyChoice(mode, results, emit);
    });
}

std::vector<char> FileNavigator::FolderBlock(const std::string& path)
{
    // For a chosen folder this is its parent: "/music/kit" stores "/music", just as "/music/a.wav"
    // does.
    const std::string folder = boost::filesystem::path(path).parent_path().string();
    std::vector<char> block(kFolderBlockSize, '\0');
    // The smaller size bounds the copy: a folder of 300 bytes keeps its first 256 and no zero
    // byte, while one of 10 bytes is followed by 246 zeros.
    std::copy_n(folder.begin(), std::min(folder.size(), block.size()), block.begin());
    return block;
}

void FileNavigator::StoreFolderOf(const std::string& path)
{
    // Without "param" the navigator leaves every parameter alone.
    if (GetEntries().empty() || GetParamIdFromIdx(0) == kNoParamId || !HasController())
        return;
    const std::vector<char> block = FolderBlock(path);
    SetParamIdData(GetParamIdFromIdx(0), block.data(), static_cast<int32_t>(block.size()), true);
}

// Returns whether the choice was accepted. An empty result, as after a cancel, changes nothing.
bool FileNavigator::ApplyChoice(Mode mode, const juce::Array<juce::File>& results, bool emit)
{
    if (results.isEmpty())
        return false;
    if (mode == Mode::MultiFile) {
        // Stored before the checks, so the folder is remembered even when the choice is then
        // refused. The single-choice path below does the same.
        StoreFolderOf(results.getFirst().getFullPathName().toStdString());
        std::string joined;
        for (const juce::File& file : results) {
            const std::string path = file.getFullPathName().toStdString();
            // One folder among the items refuses the whole choice, before anything is emitted.
            if (IsFolder(path))
                return false;
            // Each path gets its own ";", the last one too: "/a/x.wav;/a/y.wav;". A receiver that
            // splits the text has to expect an empty last piece.
            joined += path + ";";
        }
        if (emit) {
            DeclarativeUI::EmitOwnedSignal(mMultiFileChanged, joined);
            DeclarativeUI::EmitOwnedSignal(mFileChangedVoid);
        }
        return true;
    }

    const std::string path = results.getFirst().getFullPathName().toStdString();
    StoreFolderOf(path);
    if (path.empty())
        mChosenPath.clear();
    // Folder mode wants an existing folder, file mode something that exists and is not a folder. A
    // refused path that is not empty leaves the earlier mChosenPath in place.
    const bool accepted = mode == Mode::Folder ? IsFolder(path) : Exists(path) && !IsFolder(path);
    if (!accepted)
        return false;
    // Set before the signals, so a slot that calls GetChosenPath gets the new path. The
    // multiple-file branch above leaves this field alone.
    mChosenPath = path;
    if (emit) {
        DeclarativeUI::EmitOwnedSignal(mode == Mode::Folder ? mFolderChanged : mFileChanged, path);
        DeclarativeUI::EmitOwnedSignal(mFileChangedVoid);
    }
    return true;
}

bool FileNavigator::RegisterSignalImpl(const std::string& name)
{
    using namespace DeclarativeUI;
    if (name == "FileChanged")
        return MakeOwnedSignal(mFileChanged, *this, name, e_void_string);
    if (name == "MultiFileChanged")
        return MakeOwnedSignal(mMultiFileChanged, *this, name, e_void_string);
    if (name == "FolderChanged")
        return MakeOwnedSignal(mFolderChanged, *this, name, e_void_string);
    if (name == "FileChangedVoid")
        return MakeOwnedSignal(mFileChangedVoid, *this, name, e_void_void);
    return SmartComponent::RegisterSignalImpl(name);
}

// The open slots always ask for signals and go through the virtual methods, so an override in a
// subclass is used here too. "UseDefaultPath" takes a number: 1 starts dialogs in the default
// folder, 0 or less in the last one.
bool FileNavigator::RegisterSlotImpl(const std::string& name)
{
    using namespace DeclarativeUI;
    using Void = std::function<void()>;
    if (name == "OpenFileBrowser")
        RegisterSlot(name, e_void_void, Void([this] { OpenFileBrowser(true); }));
    else if (name == "OpenMultiFileBrowser")
        RegisterSlot(name, e_void_void, Void([this] { OpenMultiFileBrowser(true); }));
    else if (name == "OpenFolderBrowser")
        RegisterSlot(name, e_void_void, Void([this] { OpenFolderBrowser(true); }));
    else if (name == "UseDefaultPath")
        RegisterSlot(name, e_void_int, std::function<void(int)>([this](int value) { mUseDefaultPath = value > 0; }));
    else
        return SmartComponent::RegisterSlotImpl(name);
    return true;
}

} // namespace Ondrel::JuceOndrelLib
