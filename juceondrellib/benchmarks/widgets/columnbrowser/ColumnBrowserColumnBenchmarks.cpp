// The column browser's column: a list of 10,000 rows rebuilt with its first window of items.
#include "../../../tests/GuiFixtures.h"
#include "DeclarativeUI/builder/SShared.h"
#include "opengl/XvfbSupport.h"
#include "widgets/columnbrowser/IMCBBrowser.h"
#include "widgets/columnbrowser/MCBBrowserItem.h"
#include "widgets/columnbrowser/MCBBrowserListContainer.h"
#include "widgets/lists/Flex.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

namespace OJ = Ondrel::JuceOndrelLib;

// Every row is a factory leaf with the same name: the cost measured is the column's, not a tree's.
class FixedRowsBrowser : public OJ::IMCBBrowser {
public:
    FixedRowsBrowser() : IMCBBrowser("browser") {}
    ItemInfo GetItemInfo(int32_t, int64_t) override { return {true, true, true, "Preset name"}; }
    bool DeleteItem(OJ::MCBTreeNode*) override { return false; }
    void Save() override {}
    OJ::MCBTreeNode* GetDefaultItem() override { return nullptr; }
    void CreateDataTree() override {}
};

// A 200 x 400 column of 20-pixel items: SetItemCount clears the list, sizes the content for 10,000 rows and
// makes the items of the window around row 0 (3 x 20 rows).
void BM_MCBBrowserListContainer_SetItemCount10000(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    OJ::DeclarativeUI::SShared shared;
    FixedRowsBrowser browser;
    OJ::MCBBrowserItem declared("Item", &shared, "Declared_Template");
    declared.setBounds(0, 0, 200, 20);
    declared.UpdateAfterChildrenLoading();
    OJ::MCBBrowserListContainer column(nullptr, "List #0", &shared);
    column.setBounds(0, 0, 200, 400);
    column.UpdateAfterChildrenLoading();
    column.SetBrowser(&browser);
    column.SetListIndex(0);
    auto itemTemplate = declared.CreateItem("Template_Item");
    itemTemplate->InitFromTemplate(declared, -1, {});
    column.SetItemTemplate(std::move(itemTemplate));
    for (auto _ : state) {
        column.SetItemCount(10000);
        benchmark::DoNotOptimize(column.GetItems().data());
    }
    state.counters["items"] = static_cast<double>(column.GetContentFlex()->GetSmartChildren().size());
}
BENCHMARK(BM_MCBBrowserListContainer_SetItemCount10000)->Unit(benchmark::kMillisecond);

} // namespace
