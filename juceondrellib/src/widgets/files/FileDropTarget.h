#pragma once

#include "DeclarativeUI/component/SmartComponentOver.h"
#include "xml/XmlForward.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>
#include <regex>
#include <string>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
template <typename Sig>
class NamedSignal;
} // namespace DeclarativeUI

class OpenGLRenderedSmartComponent;
class FilledDrawable;

// The drop rules and the drag look of a file drop target, read once from its element.
struct FileDropTargetAttributes {
    bool mAcceptFiles = true;
    bool mAcceptFolders = false;
    bool mAcceptMultiple = false;
    bool mUseBackgroundColour = false;
    bool mUseOpenGLOverlay = false;
    std::optional<std::regex> mPattern;
    juce::Colour mDragColour{0x00000000u};
    std::string mDragText;

    // A wildcard list ("*.wav;*.aif") as an expression (".*\.wav|.*\.aif").
    static std::string WildcardToRegex(const std::string& wildcard);
};

// Reads the attributes of a "filedroptarget" element (own node, then its
// style); throws Ondrel::CException on a bad boolean, both patterns, or a
// pattern that does not compile.
FileDropTargetAttributes ReadFileDropTargetAttributes(rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared,
                                                      bool acceptFileDefault);

// An area that takes files and folders dragged from the desktop: it accepts
// them by kind, count and name pattern, shows a drag look while acceptable
// items hover and reports each drop through its signals. Paths from outside
// are only looked at (their kind), never opened. Message thread only.
class FileDropTarget : public DeclarativeUI::SmartComponentOver,
                       public FileDropTargetAttributes,
                       public juce::FileDragAndDropTarget {
public:
    FileDropTarget(const std::string& name, FileDropTargetAttributes attributes);
    ~FileDropTarget() override;

    static std::unique_ptr<FileDropTarget> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                  DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;

    bool isInterestedInFileDrag(const juce::StringArray& files) override;
    void filesDropped(const juce::StringArray& files, int x, int y) override;
    void fileDragEnter(const juce::StringArray& files, int x, int y) override;
    void fileDragExit(const juce::StringArray& files) override;

    // Whether one path passes the kind and pattern rules.
    bool AcceptsPath(const std::string& path) const;
    OpenGLRenderedSmartComponent* GetOverlay() const { return mOverlay; }

protected:
    bool RegisterSignalImpl(const std::string& name) override;

private:
    // The fill a drag recolours: the background with "use-bg-color", else the foreground.
    FilledDrawable& DragFill(DeclarativeUI::SmartComponent& component) const;

    juce::Colour mSavedColour{0x00000000u};
    std::string mSavedText;
    OpenGLRenderedSmartComponent* mOverlay = nullptr;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(const std::string&)>> mFileDropped;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(const std::string&, int, int)>> mFileDroppedCoords;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mFileDroppedVoid;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(const std::string&)>> mMultipleFilesDropped;
};

} // namespace Ondrel::JuceOndrelLib
