#pragma once

#include "Debug/WidgetEditorPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {
class Button;
class CodeBox;
} // namespace Ondrel::JuceOndrelLib

namespace Ondrel::JuceOndrelLib::Debug {

class WidgetPreviewer;

// The editing half of the widget editor: one GUI element's XML in the
// component editor, the predefined styles it uses one at a time in the style
// editor, a live preview rebuilt on Return, and saving the edited element or
// style back into the description file it was found in.
class WidgetEditorAdvancedPanel : public WidgetEditorPanel, public juce::TextEditor::Listener {
public:
    WidgetEditorAdvancedPanel(Ondrel::IPresetManager* presetManager, DeclarativeUI::SmartComponent* panelComponent,
                              WidgetEditor* owner);
    ~WidgetEditorAdvancedPanel() override;

    void Init() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&) override;
    void textEditorReturnKeyPressed(juce::TextEditor&) override;

    // Empties the editors, the labels and the texts and hides the buttons; the loaded component's file stays.
    void Clear();
    void RefreshEditors();
    // A template's text and styles (the loaded component's file and mark stay).
    void SetWidget(const std::string& widgetText, const std::vector<std::string>& styleTexts);
    // The declaration of the main GUI's component of that name, with its styles.
    void LoadComponent(const std::string& componentName);
    // Writes the component editor's element (or the shown style) over the element of its title in its file;
    // false when nothing was written, the reason then shown beside the file's name (GetSaveMessage).
    bool SaveEditorText(bool style);
    const std::string& GetSaveMessage() const { return mSaveMessage; }
    // The tag of the template line ("template:Id") that declares the loaded control; empty for an element.
    const std::string& GetTemplateLine() const { return mTemplateLine; }

    const std::string& GetComponentText() const { return mComponentText; }
    const std::vector<std::string>& GetStyleTexts() const { return mStyleTexts; }
    const std::vector<std::string>& GetStyleFiles() const { return mStyleFiles; }
    const std::string& GetComponentFile() const { return mComponentFile; }
    bool IsComponentFound() const { return mComponentFound; }
    std::size_t GetCurrentStyle() const { return mCurrentStyle; }
    DeclarativeUI::SmartComponent* GetPreviewComponent() const { return mPreviewComponent; }
    WidgetPreviewer* GetPreviewer() const { return mPreviewer.get(); }

private:
    // A control that a template instance declares (its element holds only the template's TITLE=).
    void LoadTemplatedComponent(const std::string& componentName);
    void CollectPredefinedStyles(const rapidxml::xml_node<char>* element);
    // Appends the style of that name (and its file); its full title, "" when it is not found.
    std::string CollectStyle(const std::string& name);
    void ShowCurrentStyle();
    // What stops the save of that text into that file; empty when it may be written.
    std::string SaveRefusal(bool style, const std::string& file) const;
    bool RefuseSave(bool style, const std::string& file, const std::string& reason);
    void ShowNoWidget();

    DeclarativeUI::SmartComponent* mPreviewComponent = nullptr;
    CodeBox* mComponentEditor = nullptr;
    CodeBox* mStyleEditor = nullptr;
    DeclarativeUI::SmartComponent* mComponentFileLabel = nullptr;
    DeclarativeUI::SmartComponent* mStyleFileLabel = nullptr;
    DeclarativeUI::SmartComponent* mStyleCountLabel = nullptr;
    Button* mPreviousStyleButton = nullptr;
    Button* mNextStyleButton = nullptr;
    Button* mComponentSaveButton = nullptr;
    Button* mStyleSaveButton = nullptr;
    Button* mEraseButton = nullptr;
    bool mComponentFound = false;
    std::string mComponentFile;
    std::string mTemplateLine;
    std::string mSaveMessage;
    std::map<std::string, std::string> mVariables;
    std::vector<std::string> mStyleFiles;
    std::string mComponentText;
    std::vector<std::string> mStyleTexts;
    std::size_t mCurrentStyle = 0;
    std::unique_ptr<WidgetPreviewer> mPreviewer;
};

} // namespace Ondrel::JuceOndrelLib::Debug
