/*
 * Checks the text MacroMappingTree::Append builds from three callbacks: a name, a value and the
 * n-th mapping of a parameter. The fixture answers them from mMappings, and its Tree helper
 * returns the finished text for one root and depth.
 */
#include "Remote/MacroMappingTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

using Ondrel::WrapperLib::MacroMappingTree;

// Macro 1 maps to 2 and 3; 2 maps to 4, 3 to 5; 9 maps to itself.
class MacroMappingTreeTest : public ::testing::Test {
protected:
    std::string Tree(std::uint32_t id, int depth, const std::string& indent = " ") const
    {
        const MacroMappingTree::Source source{
            [](std::uint32_t parameter) { return "P" + std::to_string(parameter); },
            [](std::uint32_t parameter) { return static_cast<float>(parameter) / 10.0f; },
            [this](std::uint32_t parameter, int index) -> std::optional<std::uint32_t> {
                const auto found = mMappings.find(parameter);
                // No value ends the list of children: for macro 1, indices 0 and 1 give 2 and 3,
                // and index 2 gives nothing.
                if (found == mMappings.end() || index >= static_cast<int>(found->second.size()))
                    return std::nullopt;
                return found->second[static_cast<std::size_t>(index)];
            }};
        std::string text;
        MacroMappingTree::Append(text, source, id, depth, indent);
        return text;
    }

    std::map<std::uint32_t, std::vector<std::uint32_t>> mMappings{{1, {2, 3}}, {2, {4}}, {3, {5}}, {9, {9}}};
};

TEST_F(MacroMappingTreeTest, DepthDecidesHowManyLevelsAreShown)
{
    EXPECT_EQ(Tree(1, 0), "P1 (0.100000n)\n");
    EXPECT_EQ(Tree(4, 1), "P4 (0.400000n) -> empty\n");
    // P4 has no "-> empty" here because the depth is used up when it is reached. The bar continues
    // under P2 since P3 follows, and stops under P3, the last child.
    EXPECT_EQ(Tree(1, 2),
        "P1 (0.100000n)\n"
        "   |-> P2 (0.200000n)\n"
        "   |     |-> P4 (0.400000n)\n"
        "   |-> P3 (0.300000n)\n"
        "         |-> P5 (0.500000n)\n");
}

TEST_F(MacroMappingTreeTest, ACycleWithAHugeDepthIsCut)
{
    const std::string text = Tree(9, 1000000);
    // Macro 9 has one child, itself, so each level adds one line below the root's.
    EXPECT_EQ(static_cast<int>(std::count(text.begin(), text.end(), '\n')), MacroMappingTree::kMaxDepth + 1);
}

} // namespace
