#pragma once

#include "Debug/TemplateCatalogue.h"
#include "Debug/WidgetEditorPanel.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {
class Button;
}

namespace Ondrel::JuceOndrelLib::Debug {

class WidgetTemplateComponent;

// The browsing half of the widget editor: the templates of the template
// folder as square tiles with live previews, one tile per category first,
// then a category's templates eight to a page. A template's tile opens it in
// the advanced panel.
class WidgetEditorCatalogPanel : public WidgetEditorPanel {
public:
    static constexpr std::size_t kColumns = 4;
    static constexpr std::size_t kTilesPerPage = 8;
    static constexpr int kSpacing = 20;

    WidgetEditorCatalogPanel(Ondrel::IPresetManager* presetManager, DeclarativeUI::SmartComponent* panelComponent,
                             WidgetEditor* owner);
    ~WidgetEditorCatalogPanel() override;

    void Init() override;
    // Loads the templates on the first show; later shows lay the page out again.
    void Show(bool shown) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&) override;

    // The resources folder's "gui_xml/widgetEditorTemplatesGenerated/".
    static std::string TemplateFolder();
    void LoadTemplates();
    void LayoutPage();

    std::size_t GetCategory() const { return mCategory; }
    std::size_t GetPage() const { return mPage; }
    std::size_t GetPageCount() const { return mPageCount; }
    const TemplateCatalogue* GetCatalogue() const { return mCatalogue.get(); }
    // The tiles shown on the current page, in entry order.
    std::vector<WidgetTemplateComponent*> VisibleTiles() const;
    WidgetTemplateComponent* GetTile(std::size_t entry) const;

private:
    std::size_t mCategory = 0;
    std::size_t mPage = 0;
    std::size_t mPageCount = 0;
    std::size_t mViewCount = 0;
    std::unique_ptr<TemplateCatalogue> mCatalogue;
    // One per catalogue entry, same order.
    std::vector<std::unique_ptr<WidgetTemplateComponent>> mTiles;
    DeclarativeUI::SmartComponent* mTileContainer = nullptr;
    Button* mPreviousButton = nullptr;
    Button* mNextButton = nullptr;
    Button* mBackButton = nullptr;
};

} // namespace Ondrel::JuceOndrelLib::Debug
