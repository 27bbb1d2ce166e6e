#include "Debug/WidgetEditorWindow.h"

#include "log/CLog.h"
#include "Debug/WidgetEditor.h"
#include "files/Resources.h"
#include "basics/BasicUIBuilder.h"

namespace Ondrel::JuceOndrelLib::Debug {

namespace {

void LogFailedCondition(const char* condition, int line, const std::string& detail)
{
    CSingleton<CLog>::GetInstance()->LogArgs("gui", CLog::kError, "Condition failed  => ", condition,
                                              "\nin file : ", __FILE__, ":", line, "\n", detail);
}

} // namespace

WidgetEditorWindow::WidgetEditorWindow(Ondrel::IPresetManager* presetManager)
    : juce::DocumentWindow(kTitle, juce::Colour(kBackground), juce::DocumentWindow::allButtons, true),
      mGuiFilePath(Ondrel::Resources::GetInstance()->GetResourcesFolder() + "gui_xml" + "/" + kGuiFileName),
      mPresetManager(presetManager)
{
    // Native from the start: switching later would resize the content after the catalogue laid its tiles out.
    setUsingNativeTitleBar(true);
    if (mGuiFilePath.empty())
        LogFailedCondition("!mGuiFilePath.empty()", __LINE__, "Gui example file not found on resources");
}

WidgetEditorWindow::~WidgetEditorWindow()
{
    clearContentComponent();
    mContent.reset();
    mBuilder.reset();
}

bool WidgetEditorWindow::BuildContent()
{
    mContent = std::make_unique<WidgetEditor>(this, mPresetManager);
    mBuilder = std::make_unique<BasicUIBuilder>(mContent.get(), 0);
    bool isGuiXmlOK = mBuilder->BuildUIFromXML(mGuiFilePath, nullptr);
    // The builder initialises the components of its table; the root it built into is not among them.
    if (isGuiXmlOK && mContent->GetCatalogPanel() == nullptr) {
        try {
            mContent->InitAfterAllGUILoaded(mBuilder->GetShared());
        } catch (const std::exception& error) {
            CSingleton<CLog>::GetInstance()->LogArgs("gui", CLog::kError, error.what());
            isGuiXmlOK = false;
        }
    }
    if (!isGuiXmlOK) {
        LogFailedCondition("isGuiXmlOK", __LINE__, "Build ui failed for file " + mGuiFilePath);
        return false;
    }
    setVisible(true);
    // The window takes the size the tool GUI gave its content.
    setContentNonOwned(mContent.get(), true);
    centreWithSize(getWidth(), getHeight());
    return true;
}

void WidgetEditorWindow::closeButtonPressed()
{
    // The callback deletes this window: nothing may follow it.
    if (mOnClose)
        mOnClose();
}

} // namespace Ondrel::JuceOndrelLib::Debug
