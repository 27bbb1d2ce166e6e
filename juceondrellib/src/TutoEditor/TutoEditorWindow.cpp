#include "TutoEditor/TutoEditorWindow.h"

namespace Ondrel::JuceOndrelLib::TutoEditor {

namespace {

// Hears the components' events; the editor records no steps yet.
class SilentController : public TutoEditorController {
public:
    void SetSharedContext(DeclarativeUI::SShared& /*shared*/) override {}
};

} // namespace

TutoEditorWindow::TutoEditorWindow(Ondrel::IPresetManager& /*presetManager*/, DeclarativeUI::UIBuilder& /*builder*/,
                                   DeclarativeUI::SShared& shared, bool /*editable*/, bool /*debug*/)
    : juce::DocumentWindow("Tutorial Editor", juce::Colours::darkgrey, juce::DocumentWindow::closeButton, false),
      mController(std::make_unique<SilentController>())
{
    setUsingNativeTitleBar(false);
    mController->SetSharedContext(shared);
}

TutoEditorWindow::~TutoEditorWindow() = default;

void TutoEditorWindow::closeButtonPressed()
{
    // The callback deletes this window: nothing may follow it.
    if (mCloseCallback)
        mCloseCallback();
}

} // namespace Ondrel::JuceOndrelLib::TutoEditor
