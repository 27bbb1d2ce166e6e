/*
 * Reads a category and a level name from two text rows and sets that level on the shared logger
 * when the button is pressed. The button reports to this panel as its listener, so
 * onSmartComponentMouseDown leads to ApplyLevel; the rows are read only then, and typing alone
 * changes nothing.
 */
#include "Debug/LogLevelEditor.h"

#include "log/CLog.h"
#include "Debug/DebugComponentEditor.h"
#include "Debug/DebugController.h"
#include "widgets/buttons/Button.h"

namespace Ondrel::JuceOndrelLib::Debug {

LogLevelEditor::LogLevelEditor(const std::string& name)
    : SmartComponent(name),
      mTitle(name + "_inTitle"),
      mCategoryRow(std::make_unique<ComponentAttributeEditor>("Category")),
      mLevelRow(std::make_unique<ComponentAttributeEditor>("Level"))
{
    ISmartComponentListener::name = name;
    mUpdateButton = DebugController::CreateButton(*this, this, "UpdateButton", "Update log level");
    addAndMakeVisible(*mLevelRow);
    addAndMakeVisible(*mCategoryRow);
    DebugComponentEditor::SetUpTitleLabel(mTitle, *this, "Log Level Updater");
}

LogLevelEditor::~LogLevelEditor()
{
    // Undoes the registration made by CreateButton, so the button does not keep a listener that is
    // being destroyed.
    mUpdateButton->RemoveListener(this);
}

void LogLevelEditor::LayoutChildren()
{
    const int width = getWidth();
    mTitle.setBounds(25, 0, width, 50);
    mCategoryRow->setBounds(50, 50, width, ComponentAttributeEditor::kRowHeight);
    mLevelRow->setBounds(50, 90, width, ComponentAttributeEditor::kRowHeight);
    mUpdateButton->setBounds(150, 130, 250, 40);
}

void LogLevelEditor::onSmartComponentMouseDown(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    // The press applies: a release elsewhere changes nothing.
    if (component == mUpdateButton.get())
        ApplyLevel();
}

void LogLevelEditor::ApplyLevel()
{
    const std::string category = mCategoryRow->Field().getText().toStdString();
    const std::string level = mLevelRow->Field().getText().toStdString();
    // With either field empty the logger is left untouched, so a half-filled form sets no level.
    if (category.empty() || level.empty())
        return;
    CSingleton<CLog>::GetInstance()->SetCategoryLevel(category, CLog::LevelFromName(level));
}

} // namespace Ondrel::JuceOndrelLib::Debug
