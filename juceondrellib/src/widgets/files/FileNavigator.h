#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
template <typename Sig>
class NamedSignal;
} // namespace DeclarativeUI

// Opens the system's file, multiple-file and folder dialogs (through the
// file-dialog runner), keeps the folder of the last choice in a bound data
// parameter (a block of 256 bytes) and announces each accepted choice. A
// click on its selector child opens the file dialog. Message thread only.
class FileNavigator : public DeclarativeUI::SmartComponent,
                      public DeclarativeUI::IViewControlled,
                      public DeclarativeUI::ISmartComponentListener {
public:
    static constexpr std::size_t kFolderBlockSize = 256;

    FileNavigator(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                  const std::vector<DeclarativeUI::ParamId>& ids);
    ~FileNavigator() override;

    static std::unique_ptr<FileNavigator> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                 DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;

    // Each shows its dialog and applies the choice when it closes; an accepted
    // choice is announced (when emit is set), a cancelled one changes nothing.
    virtual void OpenFileBrowser(bool emit);
    virtual void OpenMultiFileBrowser(bool emit);
    virtual void OpenFolderBrowser(bool emit);

    // The folder a path lies in as a stored block: cut at 256 bytes, else zero-padded.
    static std::vector<char> FolderBlock(const std::string& path);

    const juce::File& GetDefaultFolder() const { return mDefaultFolder; }
    const juce::File& GetLastFolder() const { return mLastFolder; }
    const std::string& GetChosenPath() const { return mChosenPath; }
    bool UsesDefaultPath() const { return mUseDefaultPath; }

    std::string mSelectorName;
    std::string mFileTitle = "Please select a file to load...";
    std::string mMultiFileTitle = "Please select one or multiple files to load...";
    std::string mFolderTitle = "Please select a folder to load...";
    std::string mWildcard = "*";

protected:
    bool RegisterSignalImpl(const std::string& name) override;
    bool RegisterSlotImpl(const std::string& name) override;

private:
    enum class Mode { File, MultiFile, Folder };
    void Open(Mode mode, bool emit);
    bool ApplyChoice(Mode mode, const juce::Array<juce::File>& results, bool emit);
    void StoreFolderOf(const std::string& path);

    juce::File mDefaultFolder;
    juce::File mLastFolder;
    std::string mChosenPath;
    bool mUseDefaultPath = false;
    DeclarativeUI::SmartComponent* mSelector = nullptr;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(const std::string&)>> mFileChanged;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(const std::string&)>> mMultiFileChanged;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(const std::string&)>> mFolderChanged;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mFileChangedVoid;
};

} // namespace Ondrel::JuceOndrelLib
