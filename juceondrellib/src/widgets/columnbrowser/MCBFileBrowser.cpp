/*
 * Builds a column browser's tree from folders on disk and lets the user save into it, delete from
 * it and add folders to it. The constructor works out the base folder, root folders and
 * extensions; CreateDataTree then reads the user folder list and scans level by level through
 * ListFolderContents. GetDefaultItem turns a parameter's text into a node of that tree. A rebuild
 * frees the old nodes, so raw node pointers last only until the next one, and a popup handler
 * compares mTreeGeneration before using its node. User folder changes are written to the list file
 * before a reload, because a rebuild reads that file again.
 */
#include "widgets/columnbrowser/MCBFileBrowser.h"

#include "files/BoundedFile.h"
#include "log/CException.h"
#include "log/CLog.h"
#include "threads/CSingleton.h"
#include "ColumnBrowser/MCBTreeNode.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/SharedConstants.h"
#include "DeclarativeUI/signals/SignalInfo.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "files/FileReplacement.h"
#include "Json/UserFolderList.h"
#include "Preset/data/ToolModeFlags.h"
#include "PresetBrowser/database/queries/PresetTexts.h"
#include "files/Resources.h"
#include "Samples/ISamplesManager.h"
#include "text/StringUtils.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "dialogs/MessagePopup.h"
#include "dialogs/TextInputPopup.h"
#include "widgets/columnbrowser/MCBFileBrowserTreeNode.h"

#include <boost/filesystem.hpp>
#include <juce_core/juce_core.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace fs = boost::filesystem;

namespace Ondrel::JuceOndrelLib {

namespace {

void Log(const char* category, CLog::Level level, const std::string& text)
{
    CSingleton<CLog>::GetInstance()->LogArgs(category, level, text);
}

bool EqualsIgnoringCase(const std::string& a, const std::string& b)
{
    // The sizes are compared first because std::equal reads as many characters of b as a has. The
    // casts matter since std::tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The folder with exactly one trailing "/".
std::string WithOneSlash(std::string folder)
{
    // "a//" becomes "a/" and an empty folder becomes "/". CreateDataTree joins paths by plain
    // concatenation and depends on this slash.
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    return folder + "/";
}

bool SamePath(const std::string& a, const std::string& b)
{
    // Compares the paths element by element without looking at the disk, so two spellings of one
    // folder through a link remain different. User folders are therefore made canonical before
    // they are compared or stored.
    return fs::path(a).compare(fs::path(b)) == 0;
}

std::string ExtensionOf(const std::string& name)
{
    // The dot belongs to the result: "kick.wav" gives ".wav", "a.b.wav" also gives ".wav", and a
    // name without a dot gives an empty text.
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

// The base parameter list with the file browser's own roles (none beyond the base's).
DeclarativeUI::ParamAttributesWithExpectedNames ReadParams(const rapidxml::xml_node<char>* node,
                                                           const std::string& name, DeclarativeUI::SShared& shared)
{
    // The result goes to the base class constructor, before any member of the browser exists,
    // which is why this is a free function.
    const auto attribute = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(
        const_cast<rapidxml::xml_node<char>*>(node), name, shared, "param");
    return {{}, attribute.paramNames, attribute.paramIds, shared.mGenerator};
}

MCBTreeNode* FirstNodeWhere(MCBTreeNode* node, const std::function<bool(MCBTreeNode&)>& test)
{
    if (node == nullptr)
        return nullptr;
    // A node is tested before its children and the children in order, so of several matches the
    // one nearest the top of its branch and earliest in order is returned.
    if (test(*node))
        return node;
    for (size_t i = 0; i < node->GetChildCount(); ++i)
        if (MCBTreeNode* found = FirstNodeWhere(node->GetChild(i), test))
            return found;
    return nullptr;
}

} // namespace

MCBFileBrowser::MCBFileBrowser(const rapidxml::xml_node<char>* node, const std::string& name,
                               DeclarativeUI::SShared& shared)
    : IMCBBrowser(node, name, shared, ReadParams(node, name, shared))
{
    // Accepts files, and folders that have at least one child; SaveImpl prunes the tree with it
    // after a scan.
    mNodeFilter = [](MCBTreeNode* n) { return n->IsLeaf() || n->GetChildCount() > 0; };
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const auto flag = [&](const char* attribute) {
        return XMLUtils::GetOptionalBoolAttribute(attribute, node, style, shared.mNumericConstants).value_or(false);
    };
    mUsesSampleFolder = flag("uses-sample-folder");
    mUserFoldersFile = XMLUtils::GetAttributeString(shared, "user-folders-file", node, style, "");

    if (mUsesSampleFolder) {
        if (shared.mSamplesManager == nullptr)
            throw CException("[MCBFileBrowser] " + name + ": uses-sample-folder needs a samples manager", __FILE__,
                             __LINE__);
        mBaseFolder = WithOneSlash(shared.mSamplesManager->GetSamplesRootFolder());
    } else {
        mBaseFolder = WithOneSlash(CSingleton<Resources>::GetInstance()->GetResourcesFolder());
    }

    // The read below would turn a missing attribute into an empty text, which without the
    // factory/user split would make the whole base folder the root.
    XMLUtils::ThrowIfAttributeMissing(XMLUtils::GetAttribute("root-folder", node, style), __FILE__, __LINE__,
                                      "root-folder", {});
    const std::string root = XMLUtils::GetAttributeString(shared, "root-folder", node, style, "");
    // With root "Kits" the sample folder is split above the root ("Factory/Kits", "User/Kits") and
    // the resources folder below it ("Kits/Factory", "Kits/User"). Without the split there is one
    // entry, so index 1 exists only when mUsesFactoryUserPath is set.
    if (!mUsesFactoryUserPath)
        mRootFolders = {root};
    else if (mUsesSampleFolder)
        mRootFolders = {"Factory/" + root, "User/" + root};
    else
        mRootFolders = {root + "/Factory", root + "/User"};

    const auto* extensions = XMLUtils::GetAttribute("extensions", node, style);
    const auto* wildcards = XMLUtils::GetAttribute("wildcards", node, style);
    const std::string extensionText = XMLUtils::GetAttributeString(shared, "extensions", node, style, "");
    if (!extensionText.empty()) {
        // Entries are compared with what ExtensionOf returns, so they need their dot, as in
        // ".wav;.aif".
        StringUtils::Split(extensionText, mExtensions, ";", false);
    } else {
        Log("gui", CLog::kWarning,
            name + " MCBFileBrowser uses legacy attribute \"wildcards\", should be ported to \"extensions\" and "
                   "format should be adapted.");
        std::vector<std::string> parts;
        StringUtils::Split(XMLUtils::GetAttributeString(shared, "wildcards", node, style, ""), parts, ";", false);
        // The star is cut off, so "*.wav" becomes ".wav" and has the same form as an entry of
        // "extensions". A part that does not start with a star is dropped.
        for (const auto& part : parts)
            if (part.front() == '*')
                mExtensions.push_back(part.substr(1));
    }
    if (extensions != nullptr && wildcards != nullptr)
        throw CException("[MCBFileBrowser] cannot use both attributes 'wildcards' and 'extensions' together, prefer "
                         "using attribute extensions",
                         __FILE__, __LINE__);

    mIgnoredFolders = DeclarativeUI::UIBuilderUtils::GetSplitAttribute(shared, "ignore-folder", node, style, ";");
    // "all" has this effect only as the first entry; further down it is just a folder name.
    mIgnoreAllSubFolders = !mIgnoredFolders.empty() && mIgnoredFolders.front() == "all";

    // mUserDirectory stays empty without this flag, and SaveAs then refuses to work. For the base
    // "/S/" and the root folder "User/Kits" it becomes "/S/User/Kits/User".
    if (flag("create-user-directory") && mUsesFactoryUserPath) {
        mUserDirectory = (fs::path(mBaseFolder) / mRootFolders[1] / "User").generic_string();
        boost::system::error_code error;
        fs::create_directories(mUserDirectory, error);
        if (error || !fs::is_directory(mUserDirectory, error))
            Log("init", CLog::kDebug, "Could not create folder. Path is : " + StringUtils::AmpersandQuoted(mUserDirectory));
    }
}

MCBFileBrowser::~MCBFileBrowser() = default;

std::unique_ptr<MCBFileBrowser> MCBFileBrowser::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                       DeclarativeUI::SShared& shared)
{
    return std::make_unique<MCBFileBrowser>(node, name, shared);
}

bool MCBFileBrowser::RegisterSignalImpl(const std::string& name)
{
    if (name == "SaveFile")
        return DeclarativeUI::MakeOwnedSignal(mSaveFileSignal, *this, name, DeclarativeUI::e_void_string);
    return IMCBBrowser::RegisterSignalImpl(name);
}

bool MCBFileBrowser::RegisterSlotImpl(const std::string& name)
{
    if (name == "AddUserFolder" || name == "RemoveUserFolder") {
        const bool add = name == "AddUserFolder";
        RegisterSlot(name, DeclarativeUI::e_void_string,
                     std::function<void(const std::string&)>([this, add](const std::string& path) {
                         Guarded([&] { add ? AddUserPath(path) : RemoveUserPath(path, true); });
                     }));
        return true;
    }
    std::function<void()> action;
    if (name == "Save")
        action = [this] { Save(); };
    else if (name == "SaveAs")
        action = [this] { SaveAs(); };
    else if (name == "DeletePreSelected")
        action = [] {};
    else
        return IMCBBrowser::RegisterSlotImpl(name);
    // The action is captured by copy, because the local one ends with this call while the slot
    // lives on.
    RegisterSlot(name, DeclarativeUI::e_void_void, std::function<void()>([this, action] { Guarded(action); }));
    return true;
}

void MCBFileBrowser::InitAfterAllGUILoaded(DeclarativeUI::SShared& shared)
{
    IMCBBrowser::InitAfterAllGUILoaded(shared);
    mTextInputPopup = DeclarativeUI::UIBuilderUtils::GetRequiredComponentAs<TextInputPopup>(
        shared, "TextInputPopup", getName().toStdString());
}

// --- user folders ----------------------------------------------------------------------------

std::string MCBFileBrowser::GetUserFoldersFilePath() const
{
    return WithOneSlash(CSingleton<Resources>::GetInstance()->GetResourcesFolder()) + mUserFoldersFile;
}

void MCBFileBrowser::ReadUserFolderList()
{
    // Clearing first means that a missing or unreadable file leaves an empty list, not the entries
    // of an earlier read.
    mUserFolders.clear();
    const std::string path = GetUserFoldersFilePath();
    std::string text;
    const BoundedFile::Status status = BoundedFile::Read(path, kMaxUserFoldersFileBytes, text);
    // No file simply means no user folders, so this case is not logged.
    if (status == BoundedFile::Status::kMissing)
        return;
    if (status != BoundedFile::Status::kRead) {
        Log("gui", CLog::kError, "User folder list not read: " + path + " " + BoundedFile::Describe(status, kMaxUserFoldersFileBytes));
        return;
    }
    std::string refusal;
    if (!UserFolderList::Parse(text, mUserFolders, refusal))
        Log("gui", CLog::kError, "User folder list not read: " + path + " " + refusal);
}

void MCBFileBrowser::SaveUserFolderList()
{
    juce::Array<juce::var> list;
    // The stored paths are treated as UTF-8, so names with characters beyond ASCII survive the way
    // through JUCE's strings.
    for (const auto& path : mUserFolders)
        list.add(juce::String::fromUTF8(path.c_str()));
    auto object = std::make_unique<juce::DynamicObject>();
    object->setProperty("user-folders", list);
    // The var takes over the released object and deletes it through its reference count.
    const juce::var value(object.release());
    // Written beside and renamed over the old list: a failed write leaves the old one whole, and a link
    // at the list's place is replaced, never followed.
    std::string reason;
    if (!ReplaceFileContents(GetUserFoldersFilePath(), juce::JSON::toString(value, false).toStdString(), &reason))
        Log("gui", CLog::kError,
            "Could not open user folder list JSON file " + mUserFoldersFile + " for saving: " + reason);
}

void MCBFileBrowser::AddUserPath(const std::string& path)
{
    try {
        // canonical resolves links and relative parts and throws when the path does not exist,
        // which leads to the error popup below. Storing this form lets a folder be recognised when
        // it is added again by another spelling.
        const std::string canonical = fs::canonical(fs::absolute(path)).string();
        if (IsUserFolder(canonical))
            return;
        mUserFolders.push_back(canonical);
        // The list has to be on disk before the reload: CanCreateDataTree clears mUserFolders and
        // reads the file again, so an entry held only in memory would be lost.
        SaveUserFolderList();
        Reload();
    } catch (const std::exception&) {
        Log("filesystem", CLog::kError,
            "Tried to add unsupported user path to MCB : " + getName().toStdString() + ". Error path is : " + path);
        if (mMessagePopup != nullptr) {
            mMessagePopup->SetPopupType(IMessagePopup::Save);
            if (auto* title = mMessagePopup->GetTitleComponent())
                title->SetText("User Folder Error");
            mMessagePopup->SetMessage("Hard drives cannot be added as a user folder.\nOnly folders containing audio "
                                      "files can be added.");
            mMessagePopup->SetButton(0, "Ok", [] { return true; }, true, true);
            mMessagePopup->Open();
        }
    }
}

// The slot passes true for refresh. DeleteItem passes false, since a rebuild there would free the
// node its caller still holds; the popup handler reloads once DeleteNode has returned.
void MCBFileBrowser::RemoveUserPath(const std::string& path, bool refresh)
{
    try {
        const std::string canonical = fs::canonical(fs::absolute(path)).string();
        const auto found = std::find_if(mUserFolders.begin(), mUserFolders.end(),
                                        [&](const std::string& entry) { return SamePath(entry, canonical); });
        if (found != mUserFolders.end())
            mUserFolders.erase(found);
        SaveUserFolderList();
        if (refresh)
            Reload();
    } catch (const std::exception&) {
        Log("filesystem", CLog::kError,
            "Tried to delete unsupported user path to MCB : " + getName().toStdString() + ". Error path is : " + path);
    }
}

bool MCBFileBrowser::IsUserFolder(const std::string& path) const
{
    return std::any_of(mUserFolders.begin(), mUserFolders.end(),
                       [&](const std::string& entry) { return SamePath(entry, path); });
}

// --- the tree ----------------------------------------------------------------------------

bool MCBFileBrowser::CanCreateDataTree()
{
    // The list is read first because the test below depends on it: user folders alone are enough
    // for a tree, even when the base folder is missing.
    ReadUserFolderList();
    boost::system::error_code error;
    if (fs::exists(fs::symlink_status(mBaseFolder, error)) || !mUserFolders.empty())
        return true;
    Log("filesystem", CLog::kError, "Root folder " + StringUtils::AmpersandQuoted(mBaseFolder) + "not found on disk. Cannot create data tree");
    return false;
}

void MCBFileBrowser::CreateDataTree()
{
    if (!CanCreateDataTree())
        return;
    boost::system::error_code error;
    if (mRoot != nullptr) {
        // Both are raw pointers into the old tree and would dangle once its nodes are freed.
        mPreSelectedNode = nullptr;
        mCurrentNode = nullptr;
        mRoot->RemoveAllChildren();
    }
    auto root = std::make_unique<MCBFileBrowserTreeNode>(mBaseFolder, mBaseFolder, false);
    root->mPathIsAbsolute = true;
    // Children get their parent's depth plus one, so -1 here gives the top entries depth 0, which
    // equals the index of the first column.
    root->SetDepth(-1);
    MCBTreeNode& rootNode = *root;
    // This comes before the scan, because ListFolderContents recognises the top level by comparing
    // its parent with mRoot. The reference stays good, as moving the pointer does not move the
    // node.
    ReplaceTree(std::move(root));
    mScannedNodes = 0;

    std::vector<MCBFileBrowserTreeNode*> work;
    for (const auto& folder : mRootFolders) {
        const std::string full = mBaseFolder + folder;
        // The contents of every root folder go straight under the one root node, so factory and
        // user entries share the first column. A missing root folder is logged and the others are
        // still read.
        if (fs::is_directory(full, error)) {
            const auto found = ListFolderContents(rootNode, full, true);
            work.insert(work.end(), found.begin(), found.end());
        } else {
            Log("filesystem", CLog::kError, "Folder " + full + " not found on disk. Cannot create data tree");
        }
    }
    for (const auto& folder : mUserFolders) {
        if (!fs::is_directory(folder, error)) {
            Log("filesystem", CLog::kWarning,
                "Folder " + StringUtils::AmpersandQuoted(folder) + " not found on disk. Did not add it to the data-tree.");
            continue;
        }
        auto node = std::make_unique<MCBFileBrowserTreeNode>(folder, folder, false);
        node->mPathIsAbsolute = true;
        // ListFolderContents hands this mark down, so everything found below a user folder carries
        // it too.
        node->mIsUserFolder = true;
        node->SetDepth(0);
        work.push_back(node.get());
        rootNode.AddChild(std::move(node));
        ++mScannedNodes;
    }
    // Only the top folders are marked from their path; ListFolderContents copies the mark to what
    // lies below them. This must therefore happen before the next levels are read. A path such as
    // "/S/Factory/Kits/Drums" counts as factory.
    for (auto* node : work)
        node->mIsFactory = node->GetPath(false).find("/Factory/") != std::string::npos;
    // Level by level; the depth bound keeps a deep (or looping) hierarchy from running away.
    for (size_t level = 0; !work.empty() && level < kMaxDepth; ++level) {
        std::vector<MCBFileBrowserTreeNode*> next;
        for (auto* node : work) {
            // Below the top level a node stores just its name, since its parent already stands for
            // the folder it lies in.
            const auto found = ListFolderContents(*node, node->GetPath(false), false);
            next.insert(next.end(), found.begin(), found.end());
        }
        work = std::move(next);
    }
}

std::vector<MCBFileBrowserTreeNode*> MCBFileBrowser::ListFolderContents(MCBTreeNode& parent,
                                                                        const std::string& folder, bool absolute)
{
    std::vector<MCBFileBrowserTreeNode*> folders;
    const auto* fileParent = dynamic_cast<const MCBFileBrowserTreeNode*>(&parent);
    const bool parentIsUser = fileParent != nullptr && fileParent->mIsUserFolder;
    const bool parentIsRoot = &parent == mRoot.get();
    const auto failed = [&] {
        Log("filesystem", CLog::kError,
            "Folder " + StringUtils::AmpersandQuoted(folder) + " couldn't be read from the disk. Cannot create data tree");
    };
    boost::system::error_code error;
    // With an error code the iterator reports an unreadable folder instead of throwing, so one
    // such folder does not end the whole scan.
    fs::directory_iterator it(folder, error);
    if (error) {
        failed();
        return folders;
    }
    size_t entries = 0;
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error) {
            failed();
            break;
        }
        // Entries are counted before they are filtered, so skipped ones use up the folder's limit
        // as well. mScannedNodes counts over the whole tree and is reset only by CreateDataTree.
        // What lies beyond either limit is left out without a message.
        if (++entries > kMaxEntriesPerFolder || mScannedNodes >= kMaxNodes)
            break;
        const std::string name = it->path().filename().string();
        if (name.empty() || name.size() > kMaxNameLength)
            continue;
        // The status is that of the entry itself, not of a link's target; otherwise the link test
        // below could not see a link.
        const fs::file_status own = it->symlink_status(error);
        if (error) {
            failed();
            break;
        }
        if (fs::is_symlink(own))
            continue; // a link could lead out of the browsed folders
        const bool isFolder = fs::is_directory(own);
        // Hidden and ignored folders are no candidates. If all subfolders are ignored, a folder is
        // one only directly below the root. name.front() relies on the empty-name test above.
        const bool folderCandidate =
            isFolder && std::find(mIgnoredFolders.begin(), mIgnoredFolders.end(), name) == mIgnoredFolders.end() &&
            name.front() != '.' && (!mIgnoreAllSubFolders || parentIsRoot);
        const std::string extension = ExtensionOf(name);
        const bool accepted = mExtensions.empty() || folderCandidate ||
                              std::any_of(mExtensions.begin(), mExtensions.end(),
                                          [&](const std::string& e) { return EqualsIgnoringCase(e, extension); });
        if (!accepted)
            continue;
        // Top entries keep their whole path: several root folders are merged under one root node,
        // and the name alone would not tell which of them an entry came from.
        auto node = std::make_unique<MCBFileBrowserTreeNode>(name, absolute ? it->path().string() : name, !isFolder);
        node->mPathIsAbsolute = absolute;
        node->SetDepth(parent.GetDepth() + 1);
        node->mIsFactory = parent.mIsFactory;
        node->mIsUserFolder = parentIsUser;
        // The pointer is noted before the node is moved to its parent. It stays valid because only
        // the ownership moves, not the node.
        if (isFolder)
            folders.push_back(node.get());
        parent.AddChild(std::move(node));
        ++mScannedNodes;
    }
    return folders;
}

bool MCBFileBrowser::ComesBefore(const MCBTreeNode& a, const MCBTreeNode& b)
{
    const std::string nameA = a.GetDisplayName();
    const std::string nameB = b.GetDisplayName();
    // For two different names, "Factory" goes to the front and "User" to the back, ahead of the
    // rule that puts folders before files. Only names that pass all these tests are compared as
    // text with numbers.
    if (nameA == "User")
        return false;
    if (nameA == "Factory")
        return true;
    if (nameB == "User")
        return true;
    if (nameB == "Factory")
        return false;
    if (a.IsLeaf() != b.IsLeaf())
        return !a.IsLeaf();
    return StringUtils::CompareAsNumbers(nameA, nameB);
}

void MCBFileBrowser::SortTree()
{
    if (mRoot != nullptr)
        mRoot->SortChildren([](const MCBTreeNode& a, const MCBTreeNode& b) { return ComesBefore(a, b); });
}

// --- selection ----------------------------------------------------------------------------

std::string MCBFileBrowser::TextOfRole(int role)
{
    const DeclarativeUI::ParamId id = RoleId(role);
    if (id == DeclarativeUI::kNoParamId)
        return {};
    // A text parameter's data: the text up to its first zero, never beyond the block.
    const auto [data, size] = GetParameterController(id).GetData();
    if (data == nullptr || size <= 0)
        return {};
    const char* text = static_cast<const char*>(data);
    return std::string(text, strnlen(text, static_cast<size_t>(size)));
}

MCBTreeNode* MCBFileBrowser::GetDefaultItem()
{
    MCBTreeNode* const root = mRoot.get();
    const auto firstLeaf = [root] { return root != nullptr ? root->GetFirstLeaf() : nullptr; };
    if (RoleId(kSelectedItem) != DeclarativeUI::kNoParamId) {
        std::string target = TextOfRole(kSelectedItem);
        if (target.empty()) {
            if (!mDummyItem.empty() && root != nullptr) {
                mDefaultItemNotFound = false;
                return FirstNodeWhere(root, [](MCBTreeNode& n) { return n.mIsDummy; });
            }
            if (mDefaultItem.empty()) {
                mDefaultItemNotFound = true;
                return firstLeaf();
            }
            target = (fs::path(mBaseFolder) / mDefaultItem).string();
        }
        // The root is left out of the search, so a parameter holding the base folder itself does
        // not select the invisible root.
        MCBTreeNode* found =
            FirstNodeWhere(root, [&](MCBTreeNode& n) { return n.GetParent() != nullptr && SamePath(n.GetPath(false), target); });
        mDefaultItemNotFound = found == nullptr;
        return found != nullptr ? found : firstLeaf();
    }
    if (RoleId(kSelectedItemName) != DeclarativeUI::kNoParamId) {
        const std::string name = TextOfRole(kSelectedItemName);
        mDefaultItemNotFound = false;
        MCBTreeNode* found =
            FirstNodeWhere(root, [&](MCBTreeNode& n) { return n.IsLeaf() && n.GetDisplayName() == name; });
        return found != nullptr ? found : firstLeaf();
    }
    if (!mDefaultItem.empty()) {
        mDefaultItemNotFound = false;
        return root;
    }
    mDefaultItemNotFound = true;
    return firstLeaf();
}

void MCBFileBrowser::UpdateViewFromModel(DeclarativeUI::ParamId id)
{
    const DeclarativeUI::ParamId selected = RoleId(kSelectedItem);
    // Other parameters, and a change that comes before there is a tree, are left to the base
    // class.
    if (selected == DeclarativeUI::kNoParamId || id != selected || mRoot == nullptr) {
        IMCBBrowser::UpdateViewFromModel(id);
        return;
    }
    Guarded([this] {
        MCBTreeNode* node = GetDefaultItem();
        mCurrentNode = node;
        if (mPreSelection)
            mPreSelectedNode = node;
        if (node == nullptr)
            return;
        if (node->GetParent() != nullptr) {
            // A folder needs one more column than a file to show its contents: a file at depth 2
            // gives 3 columns, a folder at depth 2 gives 4. The current column is the node's own,
            // index 2 in both cases.
            SetVisibleListCount(static_cast<size_t>(node->GetDepth() + 1 + (node->IsLeaf() ? 0 : 1)));
            mCurrentListIndex = static_cast<size_t>(node->GetDepth());
            const auto path = node->GetIndexPath();
            // Entry i of the index path is the row to select in column i, from the first column
            // down to the node's own.
            for (size_t i = 0; i < path.size(); ++i)
                GetOrCreateList(i)->SelectItem(path[i], true);
            // The selected node is then just the first leaf, so its names are not announced.
            // Listeners get empty texts, except that outside legacy mode the item name comes from
            // the parameter: "/x/Kick.wav" gives "Kick".
            if (mDefaultItemNotFound) {
                const std::string value = TextOfRole(kSelectedItem);
                EmitNamedSignal("ItemPathChanged", "");
                EmitNamedSignal("ItemNameChanged",
                                !mLegacyActivated && !value.empty() ? fs::path(value).stem().string() : "");
                EmitNamedSignal("ParentItemNameChanged", "");
                EmitNamedSignal("FirstColumnItemNameChanged", "");
            } else {
                const MCBTreeNode* top = node;
                // Climbs until the parent is the root. For Drums > Kicks > a.wav the first
                // column's item is "Drums" and the parent item "Kicks"; a node at depth 0 is its
                // own first-column item and announces an empty parent name.
                while (top->GetParent() != nullptr && top->GetParent()->GetParent() != nullptr)
                    top = top->GetParent();
                EmitNamedSignal("ItemPathChanged", std::string(node->GetName()));
                EmitNamedSignal("ItemNameChanged", node->GetDisplayName());
                EmitNamedSignal("ParentItemNameChanged",
                                node->GetParent() != mRoot.get() ? node->GetParent()->GetDisplayName() : "");
                EmitNamedSignal("FirstColumnItemNameChanged", top->GetDisplayName());
            }
        }
        RefreshColumns();
    });
}

IMCBBrowser::ItemInfo MCBFileBrowser::GetItemInfo(int32_t listIndex, int64_t row)
{
    ItemInfo info = IMCBBrowser::GetItemInfo(listIndex, row);
    // A row without a node fails the cast and keeps the base class's answer.
    if (const auto* node = dynamic_cast<const MCBFileBrowserTreeNode*>(FindNode(listIndex, row))) {
        // Inside a user folder nothing can be deleted except the folder's own entry in the first
        // column, which only takes it off the list. Elsewhere factory content can be deleted in
        // sound design mode only.
        if (node->mIsUserFolder)
            info.isDeletable = listIndex == 0;
        else
            info.isDeletable = !node->mIsFactory || GetSoundDesignMode().soundDesignMode;
    }
    return info;
}

// --- saving ----------------------------------------------------------------------------

void MCBFileBrowser::Save()
{
    if (mCurrentNode != nullptr)
        SaveImpl(mCurrentNode->GetPath(false));
}

void MCBFileBrowser::SaveAs()
{
    if (mUserDirectory.empty()) {
        Log("init", CLog::kDebug, "User folder is none. Can't save file.");
        return;
    }
    if (mTextInputPopup == nullptr)
        return;
    mTextInputPopup->Setup([this](const std::string& name) { return CheckSaveAsName(name); },
                           mCurrentNode != nullptr ? mCurrentNode->GetDisplayName() : std::string(), "Save As", "",
                           32);
    mTextInputPopup->Open();
}

bool MCBFileBrowser::CheckSaveAsName(const std::string& name)
{
    if (name.empty() || ValidateName(name) != 0)
        return false;
    // The dialog only takes file-name characters; a name from elsewhere must not reach another folder.
    if (name.find_first_not_of(ValidFileNameCharacters) != std::string::npos ||
        name.size() > kMaxNameLength)
        return false;
    // The first extension is the one given to new files: "Kick" with ".wav" first in the list
    // becomes "Kick.wav".
    const std::string fileName = name + (mExtensions.empty() ? std::string() : mExtensions.front());
    const std::string fullPath = (fs::path(mUserDirectory) / fileName).string();
    boost::system::error_code error;
    if (fs::exists(fullPath, error) && mMessagePopup != nullptr) {
        mMessagePopup->SetPopupType(IMessagePopup::Save);
        mMessagePopup->SetMessage("File '" + name + "' already exists. Do you want to replace it?");
        // The path is captured by value because the popup answers after this method has returned.
        // True is returned below at once, so the name counts as accepted while saving still waits
        // for "Ok".
        mMessagePopup->SetButton(0, "Ok", [this, fullPath] { SaveImpl(fullPath); return true; }, true, true);
        mMessagePopup->SetButton(1, "Cancel", [] { return true; }, true, true);
        mMessagePopup->Open();
        return true;
    }
    SaveImpl(fullPath);
    EmitNamedSignal("ItemNameChanged", name);
    return true;
}

void MCBFileBrowser::SaveImpl(const std::string& fullPath)
{
    // With only the name parameter in use, it has to hold the new name before the rebuild, since
    // GetDefaultItem at the end searches by that text.
    if (RoleId(kSelectedItem) == DeclarativeUI::kNoParamId && RoleId(kSelectedItemName) != DeclarativeUI::kNoParamId)
        SetParamIdText(RoleId(kSelectedItemName), fs::path(fullPath).stem().string(), true);
    // The signal goes out before the scan, so that a file written by a connected slot during the
    // emission is already found on disk.
    DeclarativeUI::EmitOwnedSignal(mSaveFileSignal, fullPath);
    try {
        // Pruning has to wait until the folders are filled, as it drops the empty ones. Sorting
        // comes last and orders what remains.
        CreateDataTree();
        CreateDummyItem();
        ApplyRuleFiles();
        if (mNodeFilter && mRoot != nullptr)
            PruneTree(*mRoot);
        SortTree();
    } catch (const std::exception& e) {
        Log("filesystem", CLog::kError, std::string("Folder ") + e.what());
    }
    // The earlier node pointers belonged to the old tree, so the selection is looked up again from
    // the parameters.
    mCurrentNode = GetDefaultItem();
    mPreSelectedNode = mCurrentNode;
    // Open columns would otherwise keep the row counts of the tree just freed.
    RefreshColumns();
}

// --- deletion ----------------------------------------------------------------------------

void MCBFileBrowser::DeleteItemWithConfirmation(MCBTreeNode* node)
{
    if (node == nullptr)
        return;
    const auto* fileNode = dynamic_cast<const MCBFileBrowserTreeNode*>(node);
    if (fileNode == nullptr || !fileNode->mIsUserFolder) {
        IMCBBrowser::DeleteItemWithConfirmation(node);
        return;
    }
    // Only a listed folder at the top can be taken off the list; a request for anything deeper
    // inside a user folder ends here without a popup.
    if (node->GetDepth() != 0 || !IsUserFolder(node->GetPath(false)) || mMessagePopup == nullptr)
        return;
    mMessagePopup->SetPopupType(IMessagePopup::Delete);
    if (auto* title = mMessagePopup->GetTitleComponent())
        title->SetText("Remove Folder");
    const std::string message = "Are you sure you want to remove this folder (it will not be deleted from the disk) ?";
    mMessagePopup->SetMessage(message);
    mMessagePopup->AutoResizeToMessage(message);
    // Remembered now and compared on "Ok", because the tree may be rebuilt while the popup is
    // open.
    const uint64_t generation = mTreeGeneration;
    mMessagePopup->SetButton(0, "Ok", [this, node, generation] {
        // A rebuild since the popup opened freed the node.
        if (generation == mTreeGeneration && DeleteNode(node))
            Reload();
        return true;
    }, true, true);
    mMessagePopup->SetButton(1, "Cancel", [] { return true; }, true, true);
    mMessagePopup->Open();
}

bool MCBFileBrowser::DeleteItem(MCBTreeNode* node)
{
    // The root has no parent and is refused, so the base folder itself cannot be removed this way.
    if (node == nullptr || node->GetParent() == nullptr)
        return false;
    const std::string path = node->GetPath(false);
    // A user folder is only taken off the list; its files stay on disk.
    if (node->GetDepth() == 0 && !node->IsLeaf() && IsUserFolder(path)) {
        RemoveUserPath(path, false);
        return true;
    }
    // Nodes come from the scan, so the path lies inside the browsed folders; a link is never removed.
    boost::system::error_code error;
    bool removed = false;
    // fs::remove deletes a file or an empty folder; a folder with contents fails with an error and
    // is kept.
    if (!fs::is_symlink(fs::symlink_status(path, error)))
        removed = fs::remove(path, error);
    if (!removed) {
        // A link, or a path that was already gone, fails without setting an error, so one is
        // filled in to keep the log line from reporting success.
        if (!error)
            error = boost::system::errc::make_error_code(boost::system::errc::no_such_file_or_directory);
        Log("MCBFileBrowser", CLog::kError, "Failed to remove file" + path + "Error code:" + error.message());
        return false;
    }
    return true;
}

} // namespace Ondrel::JuceOndrelLib
