#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/signals/Signals.h"
#include "DeclarativeUI/signals/Slots.h"
#include "xml/XmlForward.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

class SShared;
template <typename Sig>
class NamedSignal;

// Takes a file path, from a data parameter that holds its text or from calls
// of its slot "FormatFilePath" when no parameter is bound, and sends its
// normal form and pieces: "FilePath", "FileNameWithExt", "FileName" and
// "ParentFolderName", always all four in that order. Only an absolute path
// is looked up on the disk (links and "." / ".." resolved); a relative one
// would be resolved against the host's working folder, so it is split as
// written, and counts as missing when missing paths are emptied. The text
// ends at its first zero byte. Message thread only.
class FilePathFormatter : public Signals, public Slots, public ISmartComponentListener, public IViewControlled {
public:
    // Longer paths name nothing on the disk: they are split without any look-up.
    static constexpr std::size_t kMaxLookedUpPathLength = 4096;

    // "param" (a data parameter), "empty-path-file-name", "empty-path-parent-folder-name",
    // "check-if-path-exists" (boolean with variables, default true); owned by the caller.
    static FilePathFormatter* Create(const rapidxml::xml_node<char>* node, const std::string& name, SShared& shared);

    // Without ids (and generator) the slot "FormatFilePath" exists; with one,
    // its parameter must hold data.
    FilePathFormatter(const std::string& formatterName, IParameterControllerGenerator* generator,
                      std::vector<ParamId>&& parameterIds);
    ~FilePathFormatter() override;

    void onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&) override {}
    void onAllGUILoaded() override;
    // Formats the bound parameter's text (the id is not looked at).
    void UpdateViewFromModel(ParamId id) override;

    void FormatFilePath(const std::string& path);

    void SetEmptyFileName(std::string text) { mEmptyFileName = std::move(text); }
    void SetEmptyParentFolderName(std::string text) { mEmptyParentFolderName = std::move(text); }
    void SetCheckIfPathExists(bool check) { mCheckIfPathExists = check; }

private:
    // The normal form of the path: canonical where it is looked up, else lexical.
    std::string NormalPath(const std::string& text) const;

    std::unique_ptr<NamedSignal<void(const std::string&)>> mFilePath;
    std::unique_ptr<NamedSignal<void(const std::string&)>> mFileNameWithExt;
    std::unique_ptr<NamedSignal<void(const std::string&)>> mFileName;
    std::unique_ptr<NamedSignal<void(const std::string&)>> mParentFolderName;
    std::string mEmptyFileName;
    std::string mEmptyParentFolderName;
    bool mCheckIfPathExists = true;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
