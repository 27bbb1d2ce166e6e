#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace xml_tools {
class XmlDocument;
}
namespace Ondrel {
class IPresetManager;
}
namespace Ondrel::JuceOndrelLib::DeclarativeUI {
class SmartComponent;
class UIBuilder;
} // namespace Ondrel::JuceOndrelLib::DeclarativeUI

namespace Ondrel::JuceOndrelLib::Debug {

// Builds the XML text of a GUI element, with the predefined styles it uses,
// into live components of a preview component, through a UI builder of the
// running plug-in (bound widgets show and move real parameters) over the
// main GUI's constants, styles and templates. Every failure is shown by the
// preview component itself. Each build starts from scratch.
class WidgetPreviewer {
public:
    static constexpr const char* kNoWidgetText = "No widget to show";
    static constexpr const char* kNotAvailableText = "Preview not available";

    WidgetPreviewer(Ondrel::IPresetManager* presetManager, DeclarativeUI::SmartComponent* previewComponent);
    ~WidgetPreviewer();
    WidgetPreviewer(const WidgetPreviewer&) = delete;
    WidgetPreviewer& operator=(const WidgetPreviewer&) = delete;

    // An empty widget text leaves the preview as it is.
    void BuildPreview(const std::string& widgetText, const std::vector<std::string>& styleTexts,
                      const std::map<std::string, std::string>& variables);

    // The text the preview document is built from: bounds check off, styles
    // inline, numeric constants of the main GUI (the layout ones excepted)
    // and the variables substituted. Throws Ondrel::CException on a variable
    // reference that cannot be resolved.
    std::string ProcessWidgetText(const std::string& widgetText, const std::vector<std::string>& styleTexts,
                                  const std::map<std::string, std::string>& variables) const;
    // The whole preview document's text around a processed widget text.
    static std::string PreviewDocumentText(const std::string& processedText);
    // The builder of the current preview; null before the first build that got one.
    DeclarativeUI::UIBuilder* GetPreviewBuilder() const { return mPreviewBuilder.get(); }
    // What the widget is built into: a child filling the preview component.
    DeclarativeUI::SmartComponent& GetPreviewRoot() const { return *mPreviewRoot; }

private:
    void ShowMessage(const std::string& text) const;

    std::string mGuiName;
    Ondrel::IPresetManager* mPresetManager;
    // The parsed preview document outlives the builder that built from it.
    std::unique_ptr<xml_tools::XmlDocument> mPreviewDocument;
    std::unique_ptr<DeclarativeUI::UIBuilder> mPreviewBuilder;
    DeclarativeUI::SmartComponent* mPreviewComponent;
    // The builder's root. A root's own size comes from its parent's ("PW", "PH"): built into the
    // preview component itself, the preview would take the size of the panel around it.
    std::unique_ptr<DeclarativeUI::SmartComponent> mPreviewRoot;
};

// The predefined-style attribute text that stands for the style name: the
// attributes of each style text of that name (in list order) followed by
// those of its base, and of the base's base. A chain that comes back to a
// style already expanded stops there.
std::string ExpandPredefinedStyle(const std::string& name, const std::vector<std::string>& styleTexts);

// The text with check-bounds="0" inserted before the first ">" or "/>" (nothing without a ">").
std::string InsertCheckBoundsOff(const std::string& text);

} // namespace Ondrel::JuceOndrelLib::Debug
