#pragma once

#include "widgets/lists/ComboboxView.h"
#include "xml/XmlForward.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
template <typename Sig>
class NamedSignal;
} // namespace DeclarativeUI

class MessagePopup;
class TextInputPopup;

// A combo box over the files of a few declared folders: its menu lists them
// (a "Default" file first) with Save, Save As, Delete and Open entries, and
// its signals tell which file is current. It never reads or writes file
// contents: Save and Save As only announce a path through "SaveFile"; it
// only creates declared folders and deletes the current file. Folder
// contents are hostile: listings are bounded and names from slots never
// leave the declared folders. Message thread only.
class MiniFileBrowser : public ComboboxView {
public:
    enum class SubNodeType : int32_t { Folder = 0, Separator = 1, Save = 2, SaveAs = 3, Delete = 4, Open = 5 };
    enum FolderFlags : int32_t { kReadOnly = 1, kCreateIfMissing = 2, kHidden = 4 };

    // One declared menu entry, in element order.
    struct SubNode {
        SubNodeType type = SubNodeType::Folder;
        std::string text;      // a folder's resolved path, else the menu label
        std::string extension; // Save As: appended to typed names (lower case, with its dot)
        int32_t flags = 0;     // folders only
    };

    static constexpr int kMaxFileNameLength = 32;
    // At most this many files of one folder are listed (a folder is outside input).
    static constexpr std::size_t kMaxFilesPerFolder = 4096;

    MiniFileBrowser(const std::string& name, std::vector<SubNode> subNodes, std::vector<std::string> extensions,
                    DeclarativeUI::SShared& shared);
    ~MiniFileBrowser() override;

    // The creator of "mini_file_browser": the plain browser, or the bound one when "param" is given.
    static std::unique_ptr<MiniFileBrowser> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                   DeclarativeUI::SShared& shared);

    void mouseDown(const juce::MouseEvent& e) override;
    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;
    void PaintAdditionalContent(juce::Graphics&) override {}

    virtual void onSaveSelected();
    virtual void onSaveAsSelected(const std::string& extension);
    // Makes a file current because the user or a slot chose it.
    virtual void SelectFile(const std::string& path);
    virtual void onDeleteSelected();
    virtual void onOpenSelected();
    virtual void ShowFileName(const std::string& name);

    // Makes the path current, announces it and shows its stem.
    void ApplyFilePath(const std::string& path);
    // A menu being built: item ids are positions in the action list + 1.
    struct MenuItems {
        juce::PopupMenu menu;
        std::vector<std::function<void()>> actions;
        void Add(const std::string& label, std::function<void()> action);
    };
    // Lists a folder's accepted files in menu order; adds them to the file set and, with a menu, as items.
    void FillFilenames(const std::string& folder, MenuItems* menu);
    void RefreshFileSet();
    // Menu order: equal stems by path, then a "Default" stem first, then by path.
    static bool CompareFileNames(const std::string& a, const std::string& b);
    // "*.XML" -> ".xml"; "" for a token without extension.
    static std::string ExtensionOf(const std::string& token);
    // The accepted extensions as dialog patterns ("*.xml;*.txt"; "" for any file).
    std::string OpenPatterns() const;

    const std::vector<SubNode>& GetSubNodes() const { return mSubNodes; }
    const std::vector<std::string>& GetExtensions() const { return mExtensions; }
    const std::set<std::string>& GetFileSet() const { return mFileSet; }
    const std::string& GetCurrentFilePath() const { return mCurrentFilePath; }

    std::string mEmptySelectionText;

protected:
    bool RegisterSignalImpl(const std::string& name) override;
    bool RegisterSlotImpl(const std::string& name) override;

    // "prev", "next" or a file name of one of the folders.
    void SetFile(const std::string& argument);
    bool AcceptsFile(const std::string& path) const;
    // The last writable folder (Save As target); empty when every folder is read-only.
    std::string SaveAsFolder() const;
    // Whether the current file lies directly in a writable declared folder.
    bool CurrentFileIsDeletable() const;
    // A declared folder that exists (created now when allowed); false, logged, when it cannot be used.
    bool PrepareFolder(const SubNode& folder, bool create) const;

    const int mMaxFileNameLength = kMaxFileNameLength;
    const std::vector<SubNode> mSubNodes;
    std::set<std::string> mFileSet;
    const std::vector<std::string> mExtensions;
    TextInputPopup* mTextInputPopup = nullptr;
    MessagePopup* mMessagePopup = nullptr;
    std::string mCurrentFilePath;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(const std::string&)>> mFileNameChanged;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(const std::string&)>> mFileNameWithExtensionChanged;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(const std::string&)>> mFilePathChanged;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(const std::string&)>> mSaveFile;
    DeclarativeUI::SShared* mShared = nullptr;

private:
    // Save As: the validator of a typed name.
    bool SaveAs(const std::string& typed, const std::string& extension);
    void EmitSaveAndSelect(const std::string& path);
};

} // namespace Ondrel::JuceOndrelLib
