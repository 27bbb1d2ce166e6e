/*
 * Hosts the editor's content in a desktop window; the controller is a member declared before the
 * content, so it is built first and outlives the content that points to it.
 */
#include "TutoEditor/TutoEditorWindow.h"

namespace Ondrel::JuceOndrelLib::TutoEditor {

TutoEditorWindow::TutoEditorWindow(IPresetManager* presetManager, Tutorials::TutorialAction* tutoAction,
                                   Tutorials::TutoZoneSelection* zoneSelection,
                                   DeclarativeUI::SShared* sharedContext, bool notOnTop, bool debugMode)
    : juce::DocumentWindow("Tutorial Editor", juce::Colour(kBackground), juce::DocumentWindow::allButtons, true),
      mController(presetManager, tutoAction, zoneSelection, sharedContext, debugMode),
      mContent(&mController)
{
    setContentNonOwned(&mContent, false);
    setAlwaysOnTop(!notOnTop);
    setResizable(true, true);
}

TutoEditorWindow::~TutoEditorWindow()
{
    // Detaches the content while it is still alive, since members are destroyed before the base
    // window's destructor runs.
    clearContentComponent();
}

void TutoEditorWindow::closeButtonPressed()
{
    // The callback deletes this window: nothing may follow it.
    if (mOnClose)
        mOnClose();
}

} // namespace Ondrel::JuceOndrelLib::TutoEditor
