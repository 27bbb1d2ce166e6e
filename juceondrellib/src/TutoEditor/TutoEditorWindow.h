#pragma once

#include "TutoEditor/TutoEditorController.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace Ondrel {
class IPresetManager;
}

namespace Ondrel::JuceOndrelLib::DeclarativeUI {
class SShared;
class UIBuilder;
} // namespace Ondrel::JuceOndrelLib::DeclarativeUI

namespace Ondrel::JuceOndrelLib::TutoEditor {

// The tutorial editor's window ("Tutorial Editor"); its controller listens to
// the GUI's components while it is open. Closing it calls the close
// callback, which deletes it.
// TEMPORARY: an empty document window around a listener that records
// nothing, until the tutorial editor fills it.
class TutoEditorWindow : public juce::DocumentWindow {
public:
    TutoEditorWindow(Ondrel::IPresetManager& presetManager, DeclarativeUI::UIBuilder& builder,
                     DeclarativeUI::SShared& shared, bool editable, bool debug);
    ~TutoEditorWindow() override;

    TutoEditorController& GetController() { return *mController; }
    void SetCloseCallback(std::function<void()> callback) { mCloseCallback = std::move(callback); }
    void closeButtonPressed() override;

private:
    std::unique_ptr<TutoEditorController> mController;
    std::function<void()> mCloseCallback;
};

} // namespace Ondrel::JuceOndrelLib::TutoEditor
