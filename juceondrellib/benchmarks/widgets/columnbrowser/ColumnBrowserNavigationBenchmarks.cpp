// The column browser with its columns: a whole Reload of a 10,000-leaf tree in 200 folders with the four rule
// steps, one MoveSelection step that crosses into the neighbouring folder, and one step of the scroll animation.
#include "../../../../basictools/tests/TemporaryFolder.h"
#include "../../../tests/GuiFixtures.h"

#include "threads/CSingleton.h"
#include "ColumnBrowser/MCBTreeNode.h"
#include "DeclarativeUI/builder/SShared.h"
#include "files/Resources.h"
#include "widgets/columnbrowser/BrowserShowing.h"
#include "widgets/columnbrowser/IMCBBrowser.h"
#include "widgets/columnbrowser/MCBBrowserItem.h"
#include "widgets/columnbrowser/MCBBrowserListContainer.h"
#include "widgets/lists/ZoomableComponent.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

namespace OJ = Ondrel::JuceOndrelLib;

// 200 folders of 50 leaves ("Kit_<n> - <i>", merged by " - "), columns 200 x 400 with 20-pixel items, a
// 400-pixel view over a 2000-pixel row, the default item in folder 100.
class LargeBrowser : public OJ::IMCBBrowser {
public:
    explicit LargeBrowser(OJ::DeclarativeUI::SShared& shared)
        : IMCBBrowser("browser"), mView("view", "row", false, false, false, false)
    {
        OJ::MCBBrowserItem declared("Item", &shared, "Declared_Template");
        declared.setBounds(0, 0, 200, 20);
        declared.UpdateAfterChildrenLoading();
        auto column = std::make_unique<OJ::MCBBrowserListContainer>(nullptr, "List template", &shared);
        column->setBounds(0, 0, 200, 400);
        column->UpdateAfterChildrenLoading();
        auto itemTemplate = declared.CreateItem("Template_Item");
        itemTemplate->InitFromTemplate(declared, -1, {});
        SetTemplates(std::move(column), std::move(itemTemplate));
        mView.setBounds(0, 0, 400, 400);
        mRow.setBounds(0, 0, 2000, 400);
        mView.GetViewport().setViewedComponent(&mRow, false);
        mZoomableComponent = &mView;
        setBounds(0, 0, 400, 400);
        setVisible(true);
    }
    ~LargeBrowser() override { mView.GetViewport().setViewedComponent(nullptr, false); }

    void CreateDataTree() override
    {
        for (int f = 0; f < 200; ++f) {
            auto folder = std::make_unique<OJ::MCBTreeNode>("Folder " + std::to_string(f), false);
            folder->SetDepth(0);
            for (int l = 0; l < 50; ++l) {
                auto leaf = std::make_unique<OJ::MCBTreeNode>(
                    "Kit_" + std::to_string(l % 5) + " - " + std::to_string(l), true);
                leaf->SetDepth(1);
                folder->AddChild(std::move(leaf));
            }
            GetRoot()->AddChild(std::move(folder));
        }
    }
    OJ::MCBTreeNode* GetDefaultItem() override
    {
        OJ::MCBTreeNode* folder = GetRoot()->FindChild("Folder 101");
        return folder != nullptr && folder->GetChildCount() > 0 ? folder->GetChild(folder->GetChildCount() - 1)
                                                                : nullptr;
    }
    bool DeleteItem(OJ::MCBTreeNode*) override { return false; }
    void Save() override {}

    void UseRuleFiles()
    {
        mMergeDelimiter = " - ";
        mReorderFile = "reorder.txt";
        mReorderUnlistedContentFile = "unlisted.txt";
        mUnlistedContentCategory = "Other";
        mRegroupAndRenameFile = "regroup.txt";
    }
    void SetAnimation(uint64_t ms) { mAnimationDurationMs = ms; }
    // The row starts scrolled far right, so that each step moves the view.
    void ScrollViewTo(int x) { mView.GetViewport().setViewPosition(x, 0); }
    void PlaceColumns()
    {
        for (size_t i = 0; i < GetLists().size(); ++i)
            GetLists()[i]->setTopLeftPosition(static_cast<int>(i) * 200, 0);
    }

private:
    OJ::ZoomableComponent mView;
    juce::Component mRow;
};

struct RuleFolder {
    RuleFolder()
    {
        std::string reorder;
        for (int f = 0; f < 200; f += 2)
            reorder += "Folder " + std::to_string(f) + ";##ROOT;Even\n";
        folder.WriteFile("reorder.txt", reorder);
        folder.WriteFile("unlisted.txt", "Even\nFolder 1\nFolder 3\nFolder 101\n");
        folder.WriteFile("regroup.txt", "Folder 1;Folder 1/Kits;Kit_1\n");
        CSingleton<Ondrel::Resources>::GetInstance()->SetResourcesFolder(folder.Path());
    }
    TemporaryFolder folder;
};

// A large browser without animation, "showing" through its parents' visibility while it lives.
struct BenchBrowser {
    struct VisibilityChain {
        VisibilityChain()
        {
            OrvexTest::StartJuceOnce();
            OJ::BrowserShowing::UseVisibilityChain(true);
        }
        ~VisibilityChain() { OJ::BrowserShowing::UseVisibilityChain(false); }
    } chain;
    OJ::DeclarativeUI::SShared shared;
    LargeBrowser browser{shared};

    BenchBrowser() { browser.SetAnimation(0); }
};

void BM_IMCBBrowser_Reload10000LeavesWithRulesAndColumns(benchmark::State& state)
{
    RuleFolder rules;
    BenchBrowser bench;
    LargeBrowser& browser = bench.browser;
    browser.UseRuleFiles();
    for (auto _ : state) {
        browser.Reload();
        benchmark::DoNotOptimize(browser.GetCurrentNode());
    }
    state.counters["columns"] = static_cast<double>(browser.GetLists().size());
    state.counters["top"] = static_cast<double>(browser.GetRoot()->GetChildCount());
}
BENCHMARK(BM_IMCBBrowser_Reload10000LeavesWithRulesAndColumns)->Unit(benchmark::kMillisecond);

// The current node is the last leaf of a folder: each step goes to the first leaf of the next folder and the
// next one back, both across the folder boundary (two columns brought up to date each time).
void BM_IMCBBrowser_MoveSelectionIntoNextFolder(benchmark::State& state)
{
    BenchBrowser bench;
    LargeBrowser& browser = bench.browser;
    browser.Reload();
    bool forward = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(browser.MoveSelection(forward ? +1 : -1, false, false, false));
        forward = !forward;
    }
}
BENCHMARK(BM_IMCBBrowser_MoveSelectionIntoNextFolder)->Unit(benchmark::kMicrosecond);

// One timer step in the middle of a 250 ms InQuad scroll: the eased position and the view moved there.
void BM_IMCBBrowser_AnimationStep(benchmark::State& state)
{
    BenchBrowser bench;
    LargeBrowser& browser = bench.browser;
    browser.Reload();
    browser.PlaceColumns();
    browser.SetAnimation(250);
    auto now = std::chrono::steady_clock::now();
    browser.GetClock().Replace([&now] { return now; });
    browser.ScrollViewTo(1600);
    browser.SetVisibleListCount(1);
    int step = 0;
    for (auto _ : state) {
        // Stays between 10 and 240 ms: always a step, never the end.
        now += std::chrono::milliseconds(step++ % 2 == 0 ? 10 : -10);
        browser.timerCallback();
    }
    state.counters["animating"] = browser.IsAnimating() ? 1 : 0;
    browser.stopTimer();
}
BENCHMARK(BM_IMCBBrowser_AnimationStep)->Unit(benchmark::kMicrosecond);

} // namespace
