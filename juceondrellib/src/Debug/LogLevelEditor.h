#pragma once

#include "Debug/ComponentAttributeEditor.h"
#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/component/SmartComponent.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {
class Button;
}

namespace Ondrel::JuceOndrelLib::Debug {

// The debug window's panel that sets one logger category's level while the
// plug-in runs: a category, a level name and "Update log level", applied on
// the button's press. Nothing is written to the log configuration.
class LogLevelEditor : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener {
public:
    explicit LogLevelEditor(const std::string& name);
    ~LogLevelEditor() override;

    void LayoutChildren() override;
    void onSmartComponentMouseDown(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;

    ComponentAttributeEditor& CategoryRow() { return *mCategoryRow; }
    ComponentAttributeEditor& LevelRow() { return *mLevelRow; }
    Button& UpdateButton() { return *mUpdateButton; }

private:
    // The typed pair, when both texts are given.
    void ApplyLevel();

    DeclarativeUI::SmartComponent mTitle;
    std::unique_ptr<ComponentAttributeEditor> mCategoryRow;
    std::unique_ptr<ComponentAttributeEditor> mLevelRow;
    std::unique_ptr<Button> mUpdateButton;
};

} // namespace Ondrel::JuceOndrelLib::Debug
