/*
 * Builds one tile per catalogue entry on the first show, then puts one page of them at a time into
 * the tile container. The category and page numbers are the shared state: clicks change them, and
 * LayoutPage turns them into a range of entries, a tile size and the visibility of the buttons.
 * Category 0 holds the category tiles; a click on a template's tile passes its texts to the
 * advanced panel instead. Init must have succeeded before the first layout, because LayoutPage
 * uses the three buttons without a null check.
 */
#include "Debug/WidgetEditorCatalogPanel.h"

#include "Debug/WidgetEditor.h"
#include "Debug/WidgetEditorAdvancedPanel.h"
#include "Debug/WidgetTemplateComponent.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "files/Resources.h"
#include "widgets/buttons/Button.h"

#include <algorithm>

namespace Ondrel::JuceOndrelLib::Debug {

WidgetEditorCatalogPanel::WidgetEditorCatalogPanel(Ondrel::IPresetManager* presetManager,
                                                   DeclarativeUI::SmartComponent* panelComponent, WidgetEditor* owner)
    : WidgetEditorPanel(presetManager, panelComponent, owner)
{
}

WidgetEditorCatalogPanel::~WidgetEditorCatalogPanel()
{
    // A tile on the page has two owners, mTiles and the container. Releasing it from the container
    // without deleting it leaves mTiles to free it; otherwise it would be deleted twice. The
    // container must therefore still exist when this runs.
    for (const auto& tile : mTiles) {
        if (tile == nullptr)
            continue;
        tile->RemoveListener(this);
        if (mTileContainer != nullptr) {
            (void)mTileContainer->ReleaseSmartChild(tile.get()).release();
            mTileContainer->removeChildComponent(tile.get());
        }
    }
    for (Button* button : {mPreviousButton, mNextButton, mBackButton})
        if (button != nullptr)
            button->RemoveListener(this);
}

std::string WidgetEditorCatalogPanel::TemplateFolder()
{
    return Ondrel::Resources::GetInstance()->GetResourcesFolder() + "gui_xml" + "/" + "widgetEditorTemplatesGenerated" +
           "/";
}

void WidgetEditorCatalogPanel::Init()
{
    WidgetEditorPanel::Init();
    mPreviousButton = dynamic_cast<Button*>(FindComponent("catalog-templates-previous-button"));
    mNextButton = dynamic_cast<Button*>(FindComponent("catalog-templates-next-button"));
    mBackButton = dynamic_cast<Button*>(FindComponent("catalog-templates-back-button"));
    CheckComponent(mPreviousButton, "catalog-templates-previous-button");
    CheckComponent(mNextButton, "catalog-templates-next-button");
    CheckComponent(mBackButton, "catalog-templates-back-button");
    for (Button* button : {mPreviousButton, mNextButton, mBackButton})
        button->AddListener(this);
}

void WidgetEditorCatalogPanel::Show(bool shown)
{
    WidgetEditorPanel::Show(shown);
    if (!shown)
        return;
    // A null container means that loading has not got past the container lookup, so a show after a
    // failed lookup tries the whole load again.
    if (mTileContainer != nullptr)
        LayoutPage();
    else
        LoadTemplates();
}

void WidgetEditorCatalogPanel::LoadTemplates()
{
    mCatalogue = std::make_unique<TemplateCatalogue>(LoadTemplateCatalogue(TemplateFolder()));
    mTileContainer = mPanelComponent != nullptr ? mPanelComponent->FindChild("catalog-templates", true) : nullptr;
    CheckComponent(mTileContainer, "catalog-templates");
    mTiles.clear();
    for (const TemplateEntry& entry : mCatalogue->entries) {
        auto tile = std::make_unique<WidgetTemplateComponent>(mPresetManager, entry);
        tile->AddListener(this);
        mTiles.push_back(std::move(tile));
    }
    mCategory = 0;
    LayoutPage();
}

WidgetTemplateComponent* WidgetEditorCatalogPanel::GetTile(std::size_t entry) const
{
    return entry < mTiles.size() ? mTiles[entry].get() : nullptr;
}

std::vector<WidgetTemplateComponent*> WidgetEditorCatalogPanel::VisibleTiles() const
{
    std::vector<WidgetTemplateComponent*> tiles;
    for (const auto& tile : mTiles)
        if (tile != nullptr && tile->isVisible() && tile->getParentComponent() == mTileContainer)
            tiles.push_back(tile.get());
    return tiles;
}

void WidgetEditorCatalogPanel::LayoutPage()
{
    if (mCatalogue == nullptr || mTileContainer == nullptr)
        return;
    mViewCount = static_cast<std::size_t>(std::max(0, mCatalogue->CountOf(mCategory)));
    // Rounds up so that a partly filled last page counts: 10 templates give (10 + 7) / 8 = 2
    // pages, 8 give 1 and none give 0.
    mPageCount = (mViewCount + kTilesPerPage - 1) / kTilesPerPage;
    // Tiles are square and share the width among at most four columns: in a container 1000 wide,
    // ten tiles get 1000 / 4 - 20 = 230 and three get 1000 / 3 - 20 = 313. The test for an empty
    // view avoids a division by zero.
    const int side = mViewCount == 0 ? 0
                                     : mTileContainer->getWidth() / static_cast<int>(std::min(mViewCount, kColumns)) -
                                           kSpacing;
    const std::size_t base = mCatalogue->FirstOf(mCategory);
    // With base 5 and 10 templates, page 0 covers entries 5 to 12 and page 1 covers 13 and 14,
    // because the last page stops at the end of the view.
    const std::size_t first = base + kTilesPerPage * mPage;
    const std::size_t end = mPage + 1 == mPageCount ? base + mViewCount : first + kTilesPerPage;
    for (std::size_t i = 0; i < mTiles.size(); ++i) {
        WidgetTemplateComponent* tile = mTiles[i].get();
        tile->setVisible(false);
        // The tiles stay the panel's: the container only holds them while they are on the page.
        (void)mTileContainer->ReleaseSmartChild(tile).release();
        mTileContainer->removeChildComponent(tile);
        if (i < first || i >= end)
            continue;
        tile->setBounds(0, 0, side, side);
        tile->ShowEntry();
        tile->setVisible(true);
        mTileContainer->addAndMakeVisible(tile);
        // Gives the container a second owning pointer to a tile that mTiles owns too. The release
        // in the next layout or in the destructor has to take it back before either owner deletes
        // the tile.
        mTileContainer->AddSmartChild(std::unique_ptr<DeclarativeUI::SmartComponent>(tile));
    }
    mPreviousButton->setVisible(mPage != 0);
    // The page count test keeps the button hidden for an empty view, where 0 + 1 != 0 alone would
    // show it.
    mNextButton->setVisible(mPage + 1 != mPageCount && mPageCount != 0);
    mBackButton->setVisible(mCategory != 0);
    mTileContainer->UpdateAfterChildrenLoading();
}

void WidgetEditorCatalogPanel::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    if (mCatalogue == nullptr)
        return;
    if (component == mPreviousButton) {
        if (mPage > 0)
            --mPage;
    } else if (component == mNextButton) {
        if (mPage + 1 < mPageCount)
            ++mPage;
    } else if (component == mBackButton) {
        mCategory = 0;
        mPage = 0;
        mPageCount = 1;
    } else {
        const auto found = std::find_if(mTiles.begin(), mTiles.end(),
                                        [component](const auto& tile) { return tile.get() == component; });
        if (found == mTiles.end())
            return;
        const TemplateEntry& entry = (*found)->GetEntry();
        if (entry.category == 0) {
            // The category tile with index 2 opens category 3, since 0 is the list of categories
            // itself. The page restarts because the old number may lie beyond the new category's
            // last page.
            mCategory = static_cast<std::size_t>(entry.index) + 1;
            mPage = 0;
        } else if (mOwner != nullptr && mOwner->GetAdvancedPanel() != nullptr) {
            // Category and page stay as they are, so the next show of the catalogue returns to the
            // page the template was picked from.
            mOwner->GetAdvancedPanel()->Show(true);
            Show(false);
            mOwner->GetAdvancedPanel()->SetWidget(entry.widgetText, entry.styleTexts);
            return;
        }
    }
    LayoutPage();
}

} // namespace Ondrel::JuceOndrelLib::Debug
