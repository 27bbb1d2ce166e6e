#pragma once

#include "DeclarativeUI/component/MouseEnterGroup.h"
#include "widgets/modulation/IModulationEditor.h"
#include "xml/XmlForward.h"

#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
}
class SourceEditorBase;
class WithModulationDisplay;

// What makes a component a modulation destination ("dest-index"): hovering
// it opens the named source editor beside it, and a modulation source
// dragged onto it is assigned through that editor at once, taken back when
// the drag leaves and kept when it is dropped. The slider modulation
// displays inside the component show the assignments. Message thread only.
class ModulationDragDest : public juce::DragAndDropTarget,
                           public MouseEnterGroup,
                           public IModulationEditor::OwnerComp {
public:
    // Throws for a null owner and without "source-editor-name".
    ModulationDragDest(juce::Component* owner, const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared);
    ~ModulationDragDest() override;

    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragEnter(const SourceDetails& details) override;
    void itemDragExit(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;

    virtual void MouseEnteredGroup(const juce::MouseEvent& e);
    virtual void MouseExitedGroup(const juce::MouseEvent& e);
    void OnGroupEnter(const juce::MouseEvent& e) override { MouseEnteredGroup(e); }
    void OnGroupExit(const juce::MouseEvent& e) override { MouseExitedGroup(e); }

    int GetIndex() const override { return mDestinationIndex; }
    bool IsMouseOverGroup() const override { return mMouseOverGroup; }
    // The owner's bounds in the coordinates of the source editor's parent.
    juce::Rectangle<int> GetOwnerArea() const override;
    // Takes every modulation display out of assign mode.
    virtual void ResetModulationDisplays();

    // Once the whole GUI exists: finds the editor and the modulation
    // displays (depth first), points the displays' feedback at this
    // destination and registers with the editor. An unknown editor name is logged.
    void InitSourceEditorRef();

    SourceEditorBase* GetSourceEditor() const { return mSourceEditor; }
    const std::vector<WithModulationDisplay*>& GetModulationDisplays() const { return mModulationDisplays; }

private:
    std::string mSourceEditorName;
    SourceEditorBase* mSourceEditor = nullptr;
    juce::Component* mOwner;
    DeclarativeUI::SShared& mShared;
    int mDestinationIndex;
    bool mMouseOverGroup = false;
    std::vector<WithModulationDisplay*> mModulationDisplays;
};

} // namespace Ondrel::JuceOndrelLib
