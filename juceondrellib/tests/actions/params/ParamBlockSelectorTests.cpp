// The parameter block selector: its block families from name templates,
// its targets, and the re-binding of every target when the controlling
// parameter chooses another instance, over shared parameters.
#include "actions/ParamStateTestSupport.h"

#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalConnector.h"
#include "actions/params/ParamBlockSelector.h"
#include "widgets/envelopes/BasicMultiPointEnvelopEditor.h"

#include <rapidxml/rapidxml.hpp>

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::ParamBlockSelector;

// 0 "Sel" (items A to E); 500-508 P1_a ... P3_c; 509 "Out"; 510-512 Q1_x ... Q3_x; 513-522 R0 ... R9;
// 523-532 the envelope's parameters of two instances (E1_... and E2_...).
class ParamBlockSelectorTest : public ::testing::Test {
protected:
    ParamBlockSelectorTest() { Fresh(); }
    // A new bench for each build: the builder keeps the actions it made for its own life.
    void Fresh()
    {
        // Replacing the bench ends the life of the previous builder and its actions, so a selector
        // reference or view obtained from an earlier build must not be used after this point.
        mBench = std::make_unique<ParamStateBench>();
        // Sel has to be added first, because Choose writes to id 0. Its five items sit at the
        // values 0, 0.25, 0.5, 0.75 and 1, hence the division by 4 there.
        mBench->Add("Sel", {"A", "B", "C", "D", "E"});
        // The filler takes ids 1 to 499, so that P1_a lands on 500. Adding a parameter before this
        // loop shortens the filler and leaves the later ids alone; adding one after it shifts
        // them.
        while (mBench->mStore.params.size() < 500)
            mBench->Add("pad" + std::to_string(mBench->mStore.params.size()));
        // The suffix is the inner loop, so the parameters of one instance are adjacent and the
        // same suffix returns every three ids: P1_b is 501, P2_b 504, P3_b 507. The expected block
        // size of 3 rests on this order.
        for (int block = 1; block <= 3; ++block)
            for (const char* suffix : {"_a", "_b", "_c"})
                mBench->Add("P" + std::to_string(block) + suffix);
        mBench->Add("Out");
        // One parameter per instance gives this family a block size of 1. Next to the size 3 of
        // the P family it shows whether a target moves by the size of its own family.
        for (int block = 1; block <= 3; ++block)
            mBench->Add("Q" + std::to_string(block) + "_x");
        // Single digits from 0 to 9 cover both ends of the accepted start values: 0 needs R0 and
        // R1, 8 needs R8 and R9.
        for (int digit = 0; digit <= 9; ++digit)
            mBench->Add("R" + std::to_string(digit));
        // Five adjacent parameters per instance put E1_T0 at 523 and E2_T0 at 528.
        for (int block = 1; block <= 2; ++block)
            for (const char* name : {"_T0", "_L0", "_T1", "_L1", "_C0"})
                mBench->Add("E" + std::to_string(block) + name);
    }
    static std::string Knob(const std::string& title, const std::string& param)
    {
        return "<slider title='" + title + "' x='0' y='0' w='10' h='40' param='" + param + "'/>";
    }
    // Builds one selector titled "sel" on a fresh bench and returns it. A refused build is thrown
    // as a runtime_error with the builder's message, which BuildError turns back into text. The
    // returned reference holds until the next Build or BuildError, since both replace the bench.
    ParamBlockSelector& Build(const std::string& attributes, const std::string& children,
                              const std::string& components = Knob("k", "P1_b"), int syntaxVersion = 2)
    {
        Fresh();
        if (!mBench->BuildWith(components,
                              "<param_block_selector title='sel' param='Sel' " + attributes + ">" + children +
                                  "</param_block_selector>",
                              syntaxVersion))
            throw std::runtime_error(mBench->Error());
        return mBench->Action<ParamBlockSelector>("sel");
    }
    // Gives the message of a refused build, or "built" when the build went through, so that an
    // unexpected success shows up as a plain mismatch in the comparison.
    std::string BuildError(const std::string& attributes, const std::string& children = "",
                           const std::string& components = Knob("k", "P1_b"), int syntaxVersion = 2)
    {
        try {
            Build(attributes, children, components, syntaxVersion);
        } catch (const std::runtime_error& error) {
            return error.what();
        }
        return "built";
    }
    DUI::IViewControlled& View(const std::string& name)
    {
        // A component that cannot be controlled by parameters makes the reference cast throw
        // std::bad_cast, which fails the test instead of handing back a null view.
        return dynamic_cast<DUI::IViewControlled&>(*mBench->Shared().mComponents.at(name));
    }
    // The controlling parameter moved to item.
    void Choose(int item) { mBench->mStore.WriteFromOutside(0, static_cast<float>(item) / 4.0f); }
    // Flattens the blocks into pairs of first id and size, in the selector's order: the P and Q
    // families together read 500, 3, 510, 1.
    std::vector<uint32_t> Blocks(const ParamBlockSelector& selector)
    {
        std::vector<uint32_t> flat;
        for (const auto& block : selector.GetBlocks()) {
            flat.push_back(block.mFirstParamId);
            flat.push_back(static_cast<uint32_t>(block.mSize));
        }
        return flat;
    }

    std::unique_ptr<ParamStateBench> mBench;
};

TEST_F(ParamBlockSelectorTest, WorkedExampleRebindsTheKnobBlockByBlock)
{
    // Syntax version 2 writes the macro as ${BLOCK_IDX}, version 1 as the bare word. Both must
    // lead to the same blocks and bindings.
    for (const auto& [version, macro] : {std::pair{2, "${BLOCK_IDX}"}, std::pair{1, "BLOCK_IDX"}}) {
        const std::string a = std::string("P") + macro + "_a";
        ParamBlockSelector& selector =
            Build("block-start-param='" + a + "'", "<smartcomponent title='k'/>", Knob("k", "P1_b"), version);
        EXPECT_EQ(Blocks(selector), (std::vector<uint32_t>{500, 3})) << version;
        // The knob starts on 501, offset 1 in its block. Item 1 gives 501 + 3 = 504 and item 2
        // gives 501 + 2 * 3 = 507. Going back to item 0 must give 501 again, which shows that the
        // offsets count from the first block and do not add up.
        for (const auto& [item, id] : {std::pair{1, 504u}, std::pair{2, 507u}, std::pair{0, 501u}}) {
            Choose(item);
            EXPECT_EQ(View("k").GetParamIdFromIdx(0), id) << version << " item " << item;
        }
        const std::string b = std::string("P") + macro + "_b";
        // P1_b and P2_b are also three ids apart (501 and 504), so the distance alone does not
        // reveal the wrong start. The refusal has to notice that P1_a comes before P1_b in the
        // same instance.
        EXPECT_EQ(BuildError("block-start-param='" + b + "'", "", Knob("k", "P1_b"), version),
                  "sel: block-start-param '" + b +
                      "' is not the first param of the block. There's at least one parameter before: 'P1_a'")
            << version;
    }
}

TEST_F(ParamBlockSelectorTest, StartValuesTemplatesAndTheMacro)
{
    // An empty error means that the build must succeed with the given blocks; otherwise the blocks
    // are not looked at.
    struct Case {
        std::string attributes;
        std::vector<uint32_t> blocks;
        std::string error;
    };
    // The size comes from the distance between the start instance and the next one: start value 8
    // compares R8 (521) with R9 (522) and gives 1. A start value of 9 would need an instance
    // number 10. A comma list and a repeated attribute are equivalent, and an empty entry between
    // two commas counts as a template without the macro.
    const std::vector<Case> cases = {
        {"start-value='0' block-start-param='R${BLOCK_IDX}'", {513, 1}, ""},
        {"start-value='8' block-start-param='R${BLOCK_IDX}'", {521, 1}, ""},
        {"start-value='9' block-start-param='R${BLOCK_IDX}'", {},
         "sel: can't have a start value greater than 8 (the code needs to be changed)."},
        {"start-value='-1' block-start-param='R${BLOCK_IDX}'", {}, "sel: invalid start value."},
        {"block-start-param='P${BLOCK_IDX}_a,Q${BLOCK_IDX}_x'", {500, 3, 510, 1}, ""},
        {"block-start-param='P${BLOCK_IDX}_a' block-start-param='Q${BLOCK_IDX}_x'", {500, 3, 510, 1}, ""},
        {"block-start-param='P${BLOCK_IDX}_${BLOCK_IDX}'", {},
         "sel: block-start-param attribute must contain the BLOCK_IDX macro ONLY ONCE."},
        {"block-start-param='P1_a'", {},
         "sel: block-start-param attribute MUST contain the BLOCK_IDX macro. It's required to compute the block size."},
        {"block-start-param='P${BLOCK_IDX}_a,,Q${BLOCK_IDX}_x'", {},
         "sel: block-start-param attribute MUST contain the BLOCK_IDX macro. It's required to compute the block size."},
        {"", {}, "sel: param_block_selector needs at least one block-start-param attribute."},
        // The block after the last one names no parameter.
        {"block-start-param='Q${BLOCK_IDX}_x' start-value='3'", {}, "sel: bad parameter. 'Q3_x' is greater than 'Q4_x'"},
    };
    for (const Case& c : cases) {
        if (!c.error.empty()) {
            EXPECT_EQ(BuildError(c.attributes, "", ""), c.error) << c.attributes;
            continue;
        }
        EXPECT_EQ(Blocks(Build(c.attributes, "", "")), c.blocks) << c.attributes;
        // The macro is defined only while the templates are expanded. Left in the table, it would
        // make the next selector fail with the "already defined" error tested below.
        EXPECT_EQ(mBench->Shared().mStringConstants.count("BLOCK_IDX"), 0u) << c.attributes;
    }

    // Two selectors in one GUI: the macro is gone again after each.
    ASSERT_TRUE(mBench->BuildWith("", "<param_block_selector title='s1' param='Sel' block-start-param='P${BLOCK_IDX}_a'/>"
                                     "<param_block_selector title='s2' param='Sel' block-start-param='Q${BLOCK_IDX}_x'/>",
                                 2))
        << mBench->Error();

    // A table that already defines the macro cannot use the action.
    std::string xml = "<param_block_selector param='Sel' block-start-param='P${BLOCK_IDX}_a'/>";
    // rapidxml parses in place: it changes the characters of xml, and the nodes point into them.
    // The string is therefore declared before the document and must not be changed while the
    // document is used.
    rapidxml::xml_document<char> document;
    document.parse<0>(xml.data());
    mBench->Shared().mStringConstants["BLOCK_IDX"] = "1";
    try {
        // Create is called directly, past the builder, so the raw pointer it returns belongs to
        // this test. The delete matters only if the expected exception does not come.
        delete ParamBlockSelector::Create(document.first_node(), "sel", mBench->Shared());
        ADD_FAILURE() << "built";
    } catch (const std::exception& error) {
        // rfind with position 0 tests for a prefix, so the message may go on after this text.
        EXPECT_EQ(std::string(error.what()).rfind("sel: macro BLOCK_IDX is already defined. Can't use param_block_selector :(", 0),
                  0u)
            << error.what();
    }
    mBench->Shared().mStringConstants.erase("BLOCK_IDX");
}

TEST_F(ParamBlockSelectorTest, FamiliesOverlapsAndParametersOutside)
{
    const std::string twice = "block-start-param='P${BLOCK_IDX}_a' ";
    // The family is named once by the attribute and once by the block child. Ignoring parameters
    // outside the range does not excuse the overlap.
    for (const std::string flag : {"", "ignore-params-outside-block-range='true'"})
        EXPECT_EQ(BuildError(twice + flag, "<block block-start-param='P${BLOCK_IDX}_a'/><smartcomponent title='k'/>"),
                  "sel: blocks managed by the same param_block_selector can't overlap !")
            << flag;

    const std::string two = "block-start-param='P${BLOCK_IDX}_a,Q${BLOCK_IDX}_x' ";
    const std::string knobs = Knob("k", "P1_b") + Knob("q", "Q1_x") + Knob("o", "Out");
    const std::string targets = "<smartcomponent title='k'/><smartcomponent title='q'/><smartcomponent title='o'/>";
    // Out (509) lies in neither first block, 500 to 502 or 510. The message must name the target,
    // the parameter and the range of each family.
    const std::string error = BuildError(two, targets, knobs);
    EXPECT_EQ(error.rfind("ParamBlockSelector 'sel': Bad parameter in target \"o\":\n  Got param Out (id 509).\n", 0), 0u)
        << error;
    EXPECT_NE(error.find("between P1_a (id 500) and P2_a (id 503).\n  or between Q1_x (id 510) and Q2_x (id 511).\n"),
              std::string::npos)
        << error;

    // With the flag set, the stray knob is accepted and simply stays on 509. The others move by
    // their own block sizes: for item 2, k goes to 501 + 2 * 3 = 507 and q to 510 + 2 * 1 = 512.
    Build(two + "ignore-params-outside-block-range='1'", targets, knobs);
    for (const auto& [item, k, q] : {std::tuple{2, 507u, 512u}, std::tuple{1, 504u, 511u}, std::tuple{0, 501u, 510u}}) {
        Choose(item);
        EXPECT_EQ(View("k").GetParamIdFromIdx(0), k) << item;
        EXPECT_EQ(View("q").GetParamIdFromIdx(0), q) << item;
        EXPECT_EQ(View("o").GetParamIdFromIdx(0), 509u) << item;
    }
    // The knob shows its new parameter's value.
    mBench->mStore.WriteFromOutside(504, 0.75f);
    // The knob is still on 501 when 504 changes, so it can learn the 0.75 only through the
    // re-binding. The store is checked too, because a re-binding must not write the knob's former
    // value into the new parameter.
    Choose(1);
    EXPECT_FLOAT_EQ(mBench->mStore.Value(504), 0.75f);
    EXPECT_FLOAT_EQ(View("k").GetParameterControllerAt(0).GetValue(), 0.75f);
}

TEST_F(ParamBlockSelectorTest, SelectionRulesAndSignals)
{
    const std::string family = "block-start-param='P${BLOCK_IDX}_a' ";
    // With a "none" item in front, the block index is the item minus one: item 3 selects index 2,
    // id 501 + 2 * 3 = 507. Item 0 selects no block and leaves the knob where it is.
    ParamBlockSelector& none = Build(family + "param-first-item-none='1'", "<smartcomponent title='k'/>");
    Choose(0);
    EXPECT_EQ(View("k").GetParamIdFromIdx(0), 501u);
    Choose(3);
    EXPECT_EQ(none.GetCurrentBlockIdx(), 2);
    EXPECT_EQ(View("k").GetParamIdFromIdx(0), 507u);

    // A max-block of 4 admits the indices 0 to 3, so item 4 changes nothing. Item 3 gives 501 + 3
    // * 3 = 510, which is Q1_x: the new id is plain arithmetic and does not depend on the names in
    // the family.
    Build(family + "max-block='4'", "<smartcomponent title='k'/>");
    Choose(4);
    EXPECT_EQ(View("k").GetParamIdFromIdx(0), 501u);
    Choose(3);
    EXPECT_EQ(View("k").GetParamIdFromIdx(0), 510u);
    // Zero does not mean "no blocks" but leaves index 4 allowed: 501 + 4 * 3 = 513.
    Build(family + "max-block='0'", "<smartcomponent title='k'/>");
    Choose(4);
    EXPECT_EQ(View("k").GetParamIdFromIdx(0), 513u);

    // Without targets the signals still come, once each, in order; the current index emits nothing.
    ParamBlockSelector& bare = Build(family, "", "");
    SignalJournal journal;
    journal.Watch<int>(bare, "BlockUpdating");
    journal.Watch<>(bare, "BlockUpdated");
    Choose(0);
    EXPECT_TRUE(journal.Take().empty());
    Choose(2);
    // BlockUpdating carries 1 before the change and 0 after it, and BlockUpdated closes the
    // sequence. A listener can bracket the re-binding with the two values.
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"BlockUpdating(1)", "BlockUpdating(0)", "BlockUpdated()"}));
    Choose(2);
    EXPECT_TRUE(journal.Take().empty());
}

TEST_F(ParamBlockSelectorTest, TargetChildrenActionsAndEnvelopeEditors)
{
    const std::string family = "block-start-param='P${BLOCK_IDX}_a' ";
    // The missing action is reported although include-children is not allowed on actions either,
    // so the lookup comes before that check.
    EXPECT_EQ(BuildError(family, "<action title='sel2' include-children='false'/>", "") ,
              "sel: action sel2 not found.");
    const std::string group = "<smartcomponent title='g' x='0' y='0' w='100' h='100'>" + Knob("k1", "P1_a") +
                              "<smartcomponent title='inner' x='0' y='0' w='50' h='50'>" + Knob("k2", "P1_b") + "</smartcomponent>" +
                              Knob("k3", "Out") + "</smartcomponent>";
    // The group g is a plain container without parameters of its own. The next case omits
    // include-children and expects the same message, which fixes false as the default.
    EXPECT_EQ(BuildError(family, "<smartcomponent title='g' include-children='false'/>", group),
              "sel: if include-children is false, smartcomponent \"g\" must be a IViewControlled.");
    EXPECT_EQ(BuildError(family, "<smartcomponent title='g'/>", group),
              "sel: if include-children is false, smartcomponent \"g\" must be a IViewControlled.");
    EXPECT_EQ(BuildError(family, "<smartcomponent title='nothing'/>", group), "sel: smartcomponent nothing not found.");
    EXPECT_EQ(BuildError(family, "<smartcomponent title='k1' exclude='k2'/>", group),
              "sel: exclude is accepted only if include-children is true");
    // The excluded child goes with its subtree; the others follow, parents first.
    ParamBlockSelector& selector =
        Build(family, "<smartcomponent title='g' include-children='true' exclude='k3' exclude='inner'/>", group);
    ASSERT_EQ(selector.GetTargets().size(), 1u);
    Choose(1);
    EXPECT_EQ(View("k1").GetParamIdFromIdx(0), 503u);
    EXPECT_EQ(View("k2").GetParamIdFromIdx(0), 501u);

    // An action target, which must not carry include-children.
    const std::string actions = "<param_block_selector title='inner-sel' param='Sel' block-start-param='Q${BLOCK_IDX}_x'/>";
    // The mere presence of the attribute is refused, whatever its value.
    for (const std::string value : {"false", "true"}) {
        ASSERT_FALSE(mBench->BuildWith("", actions + "<param_block_selector title='sel' param='Sel' " + family +
                                              "><action title='inner-sel' include-children='" + value +
                                              "'/></param_block_selector>",
                                      2));
        EXPECT_EQ(mBench->Error(), "sel: include-children is not accepted on actions.") << value;
    }

    // An envelope editor among the targets is told around each re-binding.
    std::string envelope = "<multisegment title='env' x='0' y='0' w='200' h='100' segment-color='FFFFFFFF' max-points='2'>";
    // Two points need two times and two levels, and the one segment between them a curve. The
    // titles assign the roles, and the order follows the ids of the first instance, so index 0 of
    // the view is E1_T0.
    for (const auto& [name, title] : {std::pair{"E1_T0", "Time 0"}, std::pair{"E1_L0", "Level 0"},
                                      std::pair{"E1_T1", "Time 1"}, std::pair{"E1_L1", "Level 1"},
                                      std::pair{"E1_C0", "Curve 0"}})
        envelope += std::string("<multiple_params param='") + name + "' title='" + title + "'/>";
    envelope += "</multisegment>";
    ParamBlockSelector& editors =
        Build("block-start-param='E${BLOCK_IDX}_T0'", "<smartcomponent title='env'/>", envelope);
    // The XML asks for no connection; the selector makes it on its own when a target is an
    // envelope editor. The names are compared as recorded, so renaming the signal or the slot
    // breaks this test.
    const auto connections = DUI::SignalConnector::RecordedConnections(editors);
    ASSERT_EQ(connections.size(), 1u);
    EXPECT_EQ(connections.front().signalName, "BlockUpdating");
    EXPECT_EQ(connections.front().slotName, "UpdatingParamBlock");
    Choose(1);
    // The block size is 528 - 523 = 5, so the second instance starts at 523 + 5.
    EXPECT_EQ(View("env").GetParamIdFromIdx(0), 528u);
}

} // namespace
