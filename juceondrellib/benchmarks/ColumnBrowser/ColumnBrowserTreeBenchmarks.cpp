// The column browser's tree: a delimiter merge over 10,000 leaves, and one browsing step across 100 folders.
#include "ColumnBrowser/MCBTreeNode.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

namespace OJ = Ondrel::JuceOndrelLib;

std::unique_ptr<OJ::MCBTreeNode> Root()
{
    auto root = std::make_unique<OJ::MCBTreeNode>("", false);
    root->SetDepth(-1);
    return root;
}

// 10 folders of 1,000 leaves named "Group k - Sound i", 50 groups per folder.
void BM_MCBTreeNode_MergeSimilarLeavesOf10000(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto root = Root();
        for (int f = 0; f < 10; ++f) {
            auto folder = std::make_unique<OJ::MCBTreeNode>("Folder " + std::to_string(f), false);
            for (int i = 0; i < 1000; ++i)
                folder->AddChild(std::make_unique<OJ::MCBTreeNode>(
                    "Group " + std::to_string(i % 50) + " - Sound " + std::to_string(i), true));
            root->AddChild(std::move(folder));
        }
        OJ::MCBTreeNode::MergeContext merge{" - ", root.get()};
        state.ResumeTiming();
        root->Visit(&merge, &OJ::MCBTreeNode::MergeSimilarLeaves);
        benchmark::DoNotOptimize(root->GetChildCount());
    }
}
BENCHMARK(BM_MCBTreeNode_MergeSimilarLeavesOf10000)->Unit(benchmark::kMillisecond);

// Every step crosses from the last item of a folder into the next one (two items per folder).
void BM_MCBTreeNode_NextNodeAcross100Folders(benchmark::State& state)
{
    auto root = Root();
    for (int f = 0; f < 100; ++f) {
        auto folder = std::make_unique<OJ::MCBTreeNode>("Folder " + std::to_string(f), false);
        folder->AddChild(std::make_unique<OJ::MCBTreeNode>("a", true));
        folder->AddChild(std::make_unique<OJ::MCBTreeNode>("b", true));
        root->AddChild(std::move(folder));
    }
    OJ::MCBTreeNode* node = root->GetFirstLeaf();
    for (auto _ : state) {
        node = node->GetNextNode(false);
        benchmark::DoNotOptimize(node);
    }
}
BENCHMARK(BM_MCBTreeNode_NextNodeAcross100Folders)->Unit(benchmark::kNanosecond);

} // namespace
