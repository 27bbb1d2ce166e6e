#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "Undo/IUndoSystem.h"
#include "xml/XmlForward.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
}

class Button;
class IUndoSystemGetter;

// The undo and redo buttons (children "Undo", "Redo", "ShowHistory"): enabled
// by what the undo history can do, with the name of the step each would undo
// or redo in its tooltip; clicks undo and redo. Without an undo history or
// without a button the missing part does nothing. Message thread only.
class UndoSystemDisplay : public DeclarativeUI::SmartComponent,
                          public DeclarativeUI::ISmartComponentListener,
                          public IUndoSystem::Listener {
public:
    UndoSystemDisplay(const std::string& name, IUndoSystemGetter* getter);
    ~UndoSystemDisplay() override;

    static std::unique_ptr<UndoSystemDisplay> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                     DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void OnUndoSystemChanged() override;

    void Refresh();
    // A tooltip of maximum length bytes or more: its first cut-length bytes and "...".
    std::string Shorten(const std::string& text) const;
    void SetTooltipMaxLength(int maximum);

private:
    void Forget(DeclarativeUI::SmartComponent* component);

    IUndoSystemGetter* mGetter;
    Button* mUndo = nullptr;
    Button* mRedo = nullptr;
    Button* mShowHistory = nullptr;
    std::size_t mTooltipMaxLength = 150;
    std::size_t mTooltipCutLength = 147;
    bool mListening = false;
};

} // namespace Ondrel::JuceOndrelLib
