#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <string>

namespace Ondrel {
class IPresetManager;
}
namespace Ondrel::JuceOndrelLib {
class BasicUIBuilder;
}

namespace Ondrel::JuceOndrelLib::Debug {

class WidgetEditor;

// The widget editor's window ("Widget Editor"): it owns the editor content
// and the substitute-model builder that built it from the tool GUI file.
class WidgetEditorWindow : public juce::DocumentWindow {
public:
    static constexpr const char* kTitle = "Widget Editor";
    static constexpr juce::uint32 kBackground = 0xFF1B1B20;
    static constexpr const char* kGuiFileName = "gui-widget-editor-generated.xml";

    explicit WidgetEditorWindow(Ondrel::IPresetManager* presetManager);
    ~WidgetEditorWindow() override;

    // Builds the editor from the tool GUI; false (the error logged) when the build fails.
    bool BuildContent();
    void closeButtonPressed() override;

    void SetOnClose(std::function<void()> onClose) { mOnClose = std::move(onClose); }
    const std::string& GetGuiFilePath() const { return mGuiFilePath; }
    WidgetEditor* GetEditor() const { return mContent.get(); }
    BasicUIBuilder* GetBuilder() const { return mBuilder.get(); }
    Ondrel::IPresetManager* GetPresetManager() const { return mPresetManager; }

private:
    std::function<void()> mOnClose;
    std::string mGuiFilePath;
    Ondrel::IPresetManager* mPresetManager;
    // Declared after the builder: the content goes first.
    std::unique_ptr<BasicUIBuilder> mBuilder;
    std::unique_ptr<WidgetEditor> mContent;
};

} // namespace Ondrel::JuceOndrelLib::Debug
