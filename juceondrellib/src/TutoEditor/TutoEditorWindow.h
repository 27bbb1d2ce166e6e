#pragma once

#include "TutoEditor/ContentWindow.h"
#include "TutoEditor/TutoEditorController.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Ondrel {
class IPresetManager;
}

namespace Ondrel::JuceOndrelLib::DeclarativeUI {
class SShared;
}

namespace Ondrel::JuceOndrelLib::Tutorials {
class TutorialAction;
class TutoZoneSelection;
} // namespace Ondrel::JuceOndrelLib::Tutorials

namespace Ondrel::JuceOndrelLib::TutoEditor {

// The tutorial editor's window ("Tutorial Editor"): the controller and the
// content window laid out in code. Its close button calls mOnClose, which
// its creator sets (and which deletes the window).
class TutoEditorWindow : public juce::DocumentWindow {
public:
    static constexpr juce::uint32 kBackground = 0xFFF0F0F0;

    TutoEditorWindow(IPresetManager* presetManager, Tutorials::TutorialAction* tutoAction,
                     Tutorials::TutoZoneSelection* zoneSelection, DeclarativeUI::SShared* sharedContext,
                     bool notOnTop, bool debugMode);
    ~TutoEditorWindow() override;

    void closeButtonPressed() override;

    TutoEditorController& GetController() { return mController; }
    ContentWindow& GetContent() { return mContent; }

    std::function<void()> mOnClose;

private:
    TutoEditorController mController;
    ContentWindow mContent;
};

} // namespace Ondrel::JuceOndrelLib::TutoEditor
