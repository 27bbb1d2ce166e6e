// The four rule steps on the tree a large browser builds: 10,000 leaves in 200 folders, merged, reordered,
// the unlisted folders gathered and one folder regrouped, the files read from disk each time as a rebuild does.
#include "../../../basictools/tests/TemporaryFolder.h"

#include "ColumnBrowser/MCBRuleFiles.h"
#include "ColumnBrowser/MCBTreeNode.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace OJ = Ondrel::JuceOndrelLib;

namespace {

std::unique_ptr<OJ::MCBTreeNode> LargeTree()
{
    auto root = std::make_unique<OJ::MCBTreeNode>("", false);
    // The root sits at -1 so that folders start at depth 0 and their leaves at 1.
    root->SetDepth(-1);
    for (int f = 0; f < 200; ++f) {
        auto folder = std::make_unique<OJ::MCBTreeNode>("Folder " + std::to_string(f), false);
        folder->SetDepth(0);
        for (int l = 0; l < 50; ++l) {
            // Five prefixes share the 50 leaves, ten each per folder: l = 7 gives "Kit_2 - 7". The
            // " - " must match mergeDelimiter below.
            auto leaf = std::make_unique<OJ::MCBTreeNode>("Kit_" + std::to_string(l % 5) + " - " + std::to_string(l), true);
            leaf->SetDepth(1);
            folder->AddChild(std::move(leaf));
        }
        root->AddChild(std::move(folder));
    }
    return root;
}

void BM_MCBRuleFiles_FourStepsOn10000Leaves(benchmark::State& state)
{
    TemporaryFolder folder;
    std::string reorder;
    // Writes 100 lines, for the even folders only, starting with "Folder 0;##ROOT;Even". Of the
    // 100 odd folders, the next file names just 1 and 3, which leaves 98 in neither list.
    for (int f = 0; f < 200; f += 2)
        reorder += "Folder " + std::to_string(f) + ";##ROOT;Even\n";
    folder.WriteFile("reorder.txt", reorder);
    folder.WriteFile("unlisted.txt", "Even\nFolder 1\nFolder 3\n");
    folder.WriteFile("regroup.txt", "Folder 1;Folder 1/Kits;Kit_1\n");
    OJ::MCBRuleFiles::Settings settings;
    settings.mergeDelimiter = " - ";
    settings.reorderFile = "reorder.txt";
    settings.unlistedContentFile = "unlisted.txt";
    settings.unlistedContentCategory = "Other";
    settings.regroupAndRenameFile = "regroup.txt";
    for (auto _ : state) {
        state.PauseTiming();
        // Apply changes the tree in place, so each pass needs a new one; reusing it would measure
        // rules on an already processed tree. Building happens while the timer is paused, but root
        // is destroyed at the end of the body with the timer running, so freeing the nodes counts.
        auto root = LargeTree();
        state.ResumeTiming();
        // The settings hold bare file names and the folder's path is passed beside them, so the
        // folder must outlive the loop.
        OJ::MCBRuleFiles::Apply(*root, settings, folder.Path());
        benchmark::DoNotOptimize(root->GetChildCount());
    }
}

} // namespace

BENCHMARK(BM_MCBRuleFiles_FourStepsOn10000Leaves)->Unit(benchmark::kMillisecond);
