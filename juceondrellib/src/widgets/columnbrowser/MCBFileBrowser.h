#pragma once

#include "Json/UserFolderList.h"
#include "widgets/columnbrowser/IMCBBrowser.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class MCBFileBrowserTreeNode;
class TextInputPopup;

// The column browser over folders on disk: the factory and user folders below a base folder (the resources
// or the samples folder), filtered by extension, plus folders the user adds (kept in a JSON list in the
// resources folder). It saves by emitting "SaveFile" with a full path (whatever is connected writes the
// file) and deletes files and empty folders after a confirmation. The disk is outside input: the scan is
// bounded in depth, entries and name length, and links are never followed. Message thread only.
class MCBFileBrowser : public IMCBBrowser {
public:
    // Bounds of one scan.
    static constexpr size_t kMaxDepth = 32;
    static constexpr size_t kMaxEntriesPerFolder = 20000;
    static constexpr size_t kMaxNodes = 200000;
    static constexpr size_t kMaxNameLength = 255;
    static constexpr size_t kMaxUserFolders = UserFolderList::kMaxFolders;
    // The user-folder list file: a larger or more deeply nested one is not read.
    static constexpr std::uintmax_t kMaxUserFoldersFileBytes = std::uintmax_t{1} << 20;
    static constexpr size_t kMaxUserFoldersDepth = UserFolderList::kMaxDepth;

    MCBFileBrowser(const rapidxml::xml_node<char>* node, const std::string& name, DeclarativeUI::SShared& shared);
    ~MCBFileBrowser() override;

    static std::unique_ptr<MCBFileBrowser> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                  DeclarativeUI::SShared& shared);

    bool RegisterSignalImpl(const std::string& name) override;
    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    ItemInfo GetItemInfo(int32_t listIndex, int64_t row) override;
    void DeleteItemWithConfirmation(MCBTreeNode* node) override;
    bool DeleteItem(MCBTreeNode* node) override;
    void Save() override;
    void SortTree() override;
    MCBTreeNode* GetDefaultItem() override;
    void CreateDataTree() override;
    // False (logged) without the base folder and without user folders.
    bool CanCreateDataTree() override;

    void SaveAs();
    // The save's name check: true when the dialog may close.
    bool CheckSaveAsName(const std::string& name);
    void SaveImpl(const std::string& fullPath);

    // The user-folder list (adds are canonical; the list file is rewritten after each change).
    void ReadUserFolderList();
    void SaveUserFolderList();
    void AddUserPath(const std::string& path);
    void RemoveUserPath(const std::string& path, bool refresh);

    const std::string& GetBaseFolder() const { return mBaseFolder; }
    const std::string& GetUserDirectory() const { return mUserDirectory; }
    const std::vector<std::string>& GetExtensions() const { return mExtensions; }
    const std::vector<std::string>& GetIgnoredFolders() const { return mIgnoredFolders; }
    const std::vector<std::string>& GetRootFolders() const { return mRootFolders; }
    const std::vector<std::string>& GetUserFolders() const { return mUserFolders; }
    std::string GetUserFoldersFilePath() const;

    // The save's order: "Factory" first, "User" last, folders before files, then natural order.
    static bool ComesBefore(const MCBTreeNode& a, const MCBTreeNode& b);

protected:
    bool RegisterSlotImpl(const std::string& name) override;

private:
    // Adds the accepted entries of one folder under parent; returns the folder nodes made.
    std::vector<MCBFileBrowserTreeNode*> ListFolderContents(MCBTreeNode& parent, const std::string& folder,
                                                            bool absolute);
    bool IsUserFolder(const std::string& path) const;
    std::string TextOfRole(int role);

    std::string mBaseFolder;
    std::string mUserDirectory;
    std::vector<std::string> mExtensions;
    std::vector<std::string> mIgnoredFolders;
    bool mIgnoreAllSubFolders = false;
    bool mUsesSampleFolder = false;
    std::string mUserFoldersFile;
    TextInputPopup* mTextInputPopup = nullptr;
    std::vector<std::string> mRootFolders;
    std::vector<std::string> mUserFolders;
    std::unique_ptr<TextSignal> mSaveFileSignal;
    // Nodes made by the scan under way (bounded by kMaxNodes).
    size_t mScannedNodes = 0;
};

} // namespace Ondrel::JuceOndrelLib
