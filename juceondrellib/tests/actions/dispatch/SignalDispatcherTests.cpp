// The signal dispatcher: one signal routed to many targets by index, to all,
// through AND/OR gates, re-indexed through a table or reduced to a trigger.
#include "actions/ActionBench.h"
#include "GuiTestSupport.h"
#include "actions/dispatch/SignalDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

namespace {

using Ondrel::JuceOndrelLib::DeclarativeUI::SignalDispatcher;
using OrvexTest::ActionBench;
using Strings = std::vector<std::string>;

// Builds signal dispatchers from XML, calls their slots through the bench and compares what the
// target components record. The slot_transfered attribute picks the mode, which decides the slots
// a dispatcher offers and the arguments its targets receive. A and B are registered before a
// build, since targets are found by title while the XML is read. Take hands over the calls
// recorded since the last Take, so its place between calls matters, and the log recorder catches
// the errors that a wrong index causes at run time.
class SignalDispatcherTest : public ::testing::Test {
protected:
    SignalDispatcherTest()
    {
        bench.AddComponent("A");
        bench.AddComponent("B");
    }
    // A dispatcher "d" with the attributes and children given.
    SignalDispatcher& Build(const std::string& attributes, const std::string& children)
    {
        bench.Build("<actions><signal_dispatcher title='d' " + attributes + ">" + children +
                    "</signal_dispatcher></actions>");
        return bench.Action<SignalDispatcher>("d");
    }
    // Takes the same XML as Build but expects the build to fail, and returns the message it failed
    // with.
    std::string Error(const std::string& attributes, const std::string& children)
    {
        return bench.BuildError("<actions><signal_dispatcher title='d' " + attributes + ">" + children +
                                "</signal_dispatcher></actions>");
    }

    // Declared before the bench, so it is constructed first and destroyed last and is there for
    // the bench's whole life.
    GuiLogRecorder log;
    ActionBench bench;
};

TEST_F(SignalDispatcherTest, TransferIntToChildrenByIndex)
{
    SignalDispatcher& d = Build("slot_transfered='TransfertIntToChildren'",
                                "<target title='A' slot='Int'/><target/><target title='B' slot='Int'/>");
    // The names count the target nodes from zero, so three targets reach up to __2; the untitled
    // one in the middle has its signal too.
    Ondrel::JuceOndrelLib::DeclarativeUI::SignalInfo info;
    EXPECT_TRUE(d.GetSignal("__1", info));
    EXPECT_TRUE(d.GetSignal("__2", info));
    EXPECT_FALSE(d.GetSignal("__3", info));
    // The untitled target keeps its place in the numbering: 0 reaches A, 1 reaches nobody and logs
    // nothing, 2 reaches B.
    for (const int index : {0, 1, 2})
        bench.Call<void(int, int)>(d, "TransfertIntToChildren", 7, index);
    EXPECT_EQ(bench.Take(), (Strings{"A.Int(7)", "B.Int(7)"}));
    EXPECT_EQ(log.CountGui("error", "doesnt have children index"), 0u);
    // Indices on either side of the range 0 to 2 send nothing and log one error each, unlike the
    // empty place at index 1.
    for (const int index : {3, -1})
        bench.Call<void(int, int)>(d, "TransfertIntToChildren", 7, index);
    EXPECT_TRUE(bench.Take().empty());
    EXPECT_EQ(log.CountGui("error", "The SignalDispatcher d doesnt have children index 3"), 1u);
    EXPECT_EQ(log.CountGui("error", "The SignalDispatcher d doesnt have children index -1"), 1u);
}

TEST_F(SignalDispatcherTest, ASourceConnectsWithTheWholeSlotExpression)
{
    // The source's void signal reaches the (int, int) mode slot through the adapter.
    bench.AddComponent("S");
    bench.Build("<actions><signal_dispatcher title='d' slot_transfered='TransfertIntToChildren(5,1)' "
                "src='S' signal='IsVisible'><target title='A' slot='Int'/><target title='B' slot='Int'/>"
                "</signal_dispatcher></actions>");
    SignalDispatcher& d = bench.Action<SignalDispatcher>("d");
    // The stored mode is the bare name; the arguments in brackets belong to the connection with
    // the source.
    EXPECT_EQ(d.GetSlotTransfered(), "TransfertIntToChildren");
    // Showing S fires its signal, which has no arguments; the 5 and 1 written in the expression
    // become value and index, so B alone receives 5.
    bench.Shared().mComponents.at("S")->setVisible(true);
    EXPECT_EQ(bench.Take(), Strings{"B.Int(5)"});
}

TEST_F(SignalDispatcherTest, AndGateSignalsChanges)
{
    for (const bool always : {false, true}) {
        // A new bench for each pass gives the gate no earlier result, which the first expected
        // call depends on.
        ActionBench local;
        local.AddComponent("A");
        local.Build(std::string("<actions><signal_dispatcher title='d' slot_transfered='And' nb-generated-slots='2'") +
                    (always ? " always-evaluate-and-signal='1'" : "") +
                    "><target title='A' slot='Int'/></signal_dispatcher></actions>");
        auto& d = local.Action<SignalDispatcher>("d");
        // Input 1 is still 0, so the result is 0; it is sent even so, being the first result.
        local.Call<void(int)>(d, "And_0", 1);
        local.Call<void(int)>(d, "And_1", 1);
        // The result stays 1, so this repeated call is sent on only with
        // always-evaluate-and-signal set.
        local.Call<void(int)>(d, "And_1", 1);
        EXPECT_EQ(local.Take(), always ? (Strings{"A.Int(0)", "A.Int(1)", "A.Int(1)"}) : (Strings{"A.Int(0)", "A.Int(1)"}));
        // AndNot_1 writes the same input as And_1, inverted: the 0 passed in is stored as 1.
        local.Call<void(int)>(d, "AndNot_1", 0);
        EXPECT_EQ(d.GetLogicInputs()[1], 1);
    }
}

TEST_F(SignalDispatcherTest, VoidAndOrGates)
{
    SignalDispatcher& d = Build("slot_transfered='AndVoid' nb-generated-slots='2'", "<target title='A' slot='Void'/>");
    // The void mode shares the slot names of the plain And gate, and the mode name itself is no
    // slot.
    EXPECT_TRUE(d.HasSlot("And_0"));
    EXPECT_TRUE(d.HasSlot("AndNot_0"));
    EXPECT_FALSE(d.HasSlot("AndVoid"));
    // Input 1 is still 0, so the gate is false. A void signal cannot carry that result, so nothing
    // is sent until the gate becomes true.
    bench.Call<void(int)>(d, "And_0", 1);
    EXPECT_TRUE(bench.Take().empty());
    bench.Call<void(int)>(d, "And_1", 1);
    EXPECT_EQ(bench.Take(), Strings{"A.Void()"});

    ActionBench orBench;
    orBench.AddComponent("A");
    orBench.Build("<actions><signal_dispatcher title='o' slot_transfered='Or' nb-generated-slots='3'>"
                  "<target title='A' slot='Int'/></signal_dispatcher></actions>");
    auto& o = orBench.Action<SignalDispatcher>("o");
    // The first evaluation is sent even though its result is 0, as with the And gate.
    orBench.Call<void(int)>(o, "Or_2", 0);
    EXPECT_EQ(orBench.Take(), Strings{"A.Int(0)"});
    // A negative value does not count as set: the result stays 0 and, being unchanged, is not
    // sent.
    orBench.Call<void(int)>(o, "Or_1", -4);
    EXPECT_TRUE(orBench.Take().empty());
    // The inverted 0 sets input 0, which is enough to turn the Or result from 0 to 1.
    orBench.Call<void(int)>(o, "OrNot_0", 0);
    EXPECT_EQ(orBench.Take(), Strings{"A.Int(1)"});
}

TEST_F(SignalDispatcherTest, DisabledGateStillFollowsItsInputs)
{
    SignalDispatcher& d = Build("slot_transfered='And' nb-generated-slots='1'", "<target title='A' slot='Int'/>");
    // Enable with 0 stops the sending but not the bookkeeping: the next call still updates the
    // stored inputs.
    bench.Call<void(int)>(d, "Enable", 0);
    bench.Call<void(int)>(d, "And_0", 1);
    EXPECT_TRUE(bench.Take().empty());
    // There are two entries although one slot was generated, and both read 1 after the disabled
    // call.
    EXPECT_EQ(d.GetLogicInputs(), (std::vector<int>{1, 1}));
    bench.Call<void(int)>(d, "Enable", 1);
    // The result 1 was already reached while the gate was disabled, so this call changes nothing
    // and is not sent. Enabling the gate does not send the missed result either.
    bench.Call<void(int)>(d, "And_0", 1);
    EXPECT_TRUE(bench.Take().empty());
}

TEST_F(SignalDispatcherTest, ReindexThroughTheTable)
{
    // The second argument is looked up in the table and replaced: index 0 gives 10 and index 2
    // gives 30. The underscore at index 1 drops the call silently, while index 3 lies past the end
    // and logs an error.
    SignalDispatcher& d = Build("slot_transfered='ReindexInt2' arguments='10,_,30'", "<target title='A' slot='IntInt'/>");
    for (const int index : {0, 1, 2, 3})
        bench.Call<void(int, int)>(d, "ReindexInt2", 5, index);
    EXPECT_EQ(bench.Take(), (Strings{"A.IntInt(5,10)", "A.IntInt(5,30)"}));
    EXPECT_EQ(log.CountGui("error", "Index 3 out of range for SignalDispatcher d in Reindex mode."), 1u);

    ActionBench first;
    first.AddComponent("A");
    first.Build("<actions><signal_dispatcher title='e' slot_transfered='ReindexInt1' arguments='7'>"
                "<target title='A' slot='IntInt'/></signal_dispatcher></actions>");
    auto& e = first.Action<SignalDispatcher>("e");
    // In this mode the index is the first argument: 0 becomes 7 and the 9 passes through
    // unchanged. The table has one entry, so index 1 below is already out of range.
    first.Call<void(int, int)>(e, "ReindexInt1", 0, 9);
    EXPECT_EQ(first.Take(), Strings{"A.IntInt(7,9)"});
    first.Call<void(int, int)>(e, "ReindexInt1", 1, 9);
    EXPECT_EQ(log.CountGui("error", "Index 1 out of range for SignalDispatcher e in Reindex_IdxFirst mode."), 1u);
}

TEST_F(SignalDispatcherTest, ReindexArgumentsAreCheckedAtBuildTime)
{
    // A negative number, one too large for an int, an empty entry and a trailing space; each must
    // be refused, so entries are not trimmed.
    const char* bad[] = {"-1", "99999999999", "", "1 "};
    for (const char* argument : bad)
        EXPECT_EQ(Error(std::string("slot_transfered='ReindexInt2' arguments='10,") + argument + "'",
                        "<target title='A' slot='IntInt'/>"),
                  std::string("SignalDispatcher d: bad argument \"") + argument +
                      "\"  for ReindexInt2. Expected integer or \"_\".");
    // The largest int is still accepted and reaches the target unchanged.
    SignalDispatcher& d = Build("slot_transfered='ReindexVoid' arguments='2147483647'", "<target title='A' slot='Int'/>");
    bench.Call<void(int)>(d, "ReindexVoid", 0);
    EXPECT_EQ(bench.Take(), Strings{"A.Int(2147483647)"});
}

TEST_F(SignalDispatcherTest, SignalAllStoresAndReemits)
{
    SignalDispatcher& d = Build("slot_transfered='SignalAllInt'", "<target title='A' slot='Int'/><target title='B' slot='Int'/>");
    // Nothing has been stored yet, so there is nothing to repeat.
    bench.Call<void()>(d, "Reemit");
    EXPECT_TRUE(bench.Take().empty());
    bench.Call<void(int)>(d, "SignalAllInt", 4);
    bench.Call<void()>(d, "Reemit");
    bench.Call<void()>(d, "Reemit");
    // One call and two repeats make three rounds, each going through the targets in the order of
    // the XML.
    EXPECT_EQ(bench.Take(), (Strings{"A.Int(4)", "B.Int(4)", "A.Int(4)", "B.Int(4)", "A.Int(4)", "B.Int(4)"}));
    bench.Call<void(int)>(d, "Enable", 0);
    // While disabled, the dispatcher sends neither this call nor the repeat, but it does store the
    // 9 in place of the 4.
    bench.Call<void(int)>(d, "SignalAllInt", 9);
    bench.Call<void()>(d, "Reemit");
    EXPECT_TRUE(bench.Take().empty());
    bench.Call<void(int)>(d, "Enable", 1);
    // Enabling sends nothing by itself; this repeat delivers the 9 that was stored while disabled.
    bench.Call<void()>(d, "Reemit");
    EXPECT_EQ(bench.Take(), (Strings{"A.Int(9)", "B.Int(9)"}));
}

TEST_F(SignalDispatcherTest, OtherFamiliesEmitTheirSignatures)
{
    struct Case {
        // The mode name, optionally followed by a space and further attributes for the dispatcher.
        std::string mode;
        std::string slot; // on the target
        std::function<void(ActionBench&, SignalDispatcher&)> call;
        Strings sent;
    };
    const Case cases[] = {
        {"TransfertVoidToChildren", "Void", [](ActionBench& b, SignalDispatcher& d) { b.Call<void(int)>(d, "TransfertVoidToChildren", 0); },
         {"A.Void()"}},
        {"TransfertStringToChildren", "Str",
         [](ActionBench& b, SignalDispatcher& d) { b.Call<void(const std::string&, int)>(d, "TransfertStringToChildren", std::string("x"), 0); },
         {"A.Str(x)"}},
        {"Void_AddIdx nb-generated-slots='3'", "Int", [](ActionBench& b, SignalDispatcher& d) { b.Call<void()>(d, "Void_AddIdx_2"); },
         {"A.Int(2)"}},
        {"String_AddIdx nb-generated-slots='2'", "StrInt",
         [](ActionBench& b, SignalDispatcher& d) { b.Call<void(const std::string&)>(d, "String_AddIdx_1", std::string("t")); },
         {"A.StrInt(t,1)"}},
        {"Double_AddIdx nb-generated-slots='1'", "DblInt",
         [](ActionBench& b, SignalDispatcher& d) { b.Call<void(double)>(d, "Double_AddIdx_0", 0.5); }, {"A.DblInt(0.5,0)"}},
        {"SignalAllVoid", "Void", [](ActionBench& b, SignalDispatcher& d) { b.Call<void()>(d, "SignalAllVoid"); }, {"A.Void()"}},
        {"SignalAllStringInt", "StrInt",
         [](ActionBench& b, SignalDispatcher& d) {
             b.Call<void(const std::string&, int)>(d, "SignalAllStringInt", std::string("s"), 3);
             // Both arguments were stored together, so the repeat sends s and 3 again.
             b.Call<void()>(d, "Reemit");
         },
         {"A.StrInt(s,3)", "A.StrInt(s,3)"}},
        {"SignalAllDoubleDouble", "DblDbl",
         [](ActionBench& b, SignalDispatcher& d) { b.Call<void(double, double)>(d, "SignalAllDoubleDouble", 1.5, 2.5); },
         {"A.DblDbl(1.5,2.5)"}},
        {"SignalAllDouble", "Dbl", [](ActionBench& b, SignalDispatcher& d) { b.Call<void(double)>(d, "SignalAllDouble", 0.25); },
         {"A.Dbl(0.25)"}},
        {"ReindexString arguments='4'", "StrInt",
         [](ActionBench& b, SignalDispatcher& d) { b.Call<void(const std::string&, int)>(d, "ReindexString", std::string("r"), 0); },
         {"A.StrInt(r,4)"}},
        {"DropIntInt", "Void", [](ActionBench& b, SignalDispatcher& d) { b.Call<void(int, int)>(d, "DropIntInt", 1, 2); }, {"A.Void()"}},
        {"DropString", "Void",
         [](ActionBench& b, SignalDispatcher& d) { b.Call<void(const std::string&)>(d, "DropString", std::string("z")); },
         {"A.Void()"}},
    };
    for (const Case& c : cases) {
        // Every case uses the title d, so each gets a bench of its own with no calls left over.
        ActionBench local;
        local.AddComponent("A");
        const std::string mode = c.mode.substr(0, c.mode.find(' '));
        // Keeps the leading space, which separates the attributes in the XML: "DropIntInt" gives
        // an empty rest, "ReindexString arguments='4'" gives " arguments='4'".
        const std::string rest = c.mode.find(' ') == std::string::npos ? "" : c.mode.substr(c.mode.find(' '));
        local.Build("<actions><signal_dispatcher title='d' slot_transfered='" + mode + "'" + rest +
                    "><target title='A' slot='" + c.slot + "'/></signal_dispatcher></actions>");
        c.call(local, local.Action<SignalDispatcher>("d"));
        EXPECT_EQ(local.Take(), c.sent) << c.mode;
    }
}

TEST_F(SignalDispatcherTest, GeneratedSlotsWithoutEntriesAndSourcesWithoutModeSlot)
{
    // No targets and no generated slots is still a valid build for this mode; it just offers no
    // numbered slot.
    SignalDispatcher& d = Build("slot_transfered='Void_AddIdx' nb-generated-slots='0'", "");
    EXPECT_FALSE(d.HasSlot("Void_AddIdx_0"));
    ActionBench local;
    local.AddComponent("A");
    local.AddComponent("S");
    local.Build("<actions><signal_dispatcher title='e' slot_transfered='Void_AddIdx' nb-generated-slots='1' "
                "src='S' signal='IsVisible'/>"
                "<signal_dispatcher title='f' slot_transfered='Or' nb-generated-slots='1' src='S' signal='IsVisible'>"
                "<target title='A' slot='Int'/></signal_dispatcher></actions>");
    auto& e = local.Action<SignalDispatcher>("e");
    // The slot exists because one was asked for, but there is no target at index 0, so the call
    // logs an error instead of sending.
    local.Call<void()>(e, "Void_AddIdx_0");
    EXPECT_EQ(log.CountGui("error", "The SignalDispatcher e doesnt have children index 0"), 1u);
    // Both dispatchers name S as their source, yet their modes have only numbered slots. The build
    // succeeds all the same, and showing S reaches no target.
    local.Shared().mComponents.at("S")->setVisible(true);
    EXPECT_TRUE(local.Take().empty());
}

TEST_F(SignalDispatcherTest, BuildErrors)
{
    // Registers n as an action that has no slots, so the case that targets it gets past the lookup
    // and fails on the slots instead.
    bench.Build("<actions><param_changed_notifier title='n'/></actions>");
    // The attributes, "|", the children; the message.
    const std::pair<std::string, std::string> cases[] = {
        {"slot_transfered='Foo'|", "The SignalDispatcher d cannot handle slot Foo"},
        {"slot_transfered='SignalAllInt'|<foo/>", "[SIGNAL DISPATCHER] Unknown node foo"},
        {"slot_transfered='SignalAllInt'|<target title='x' slot='Int'/>",
          "The SignalDispatcher target component \"x\" has not been found."},
        {"slot_transfered='SignalAllInt'|<target title='n' slot='Int'/>",
          "The SignalDispatcher target component \"n\" has no slots."},
        {"slot_transfered='SignalAllInt'|<target title='A'/>", "Attribute (slot) required not defined"},
        {"slot_transfered='SignalAllInt'|<target slot='Int'/>",
          "SignalDispatcher : a child with no title can't have any attributes"},
        {"slot_transfered='SignalAllInt' arguments='1'|<target title='A' slot='Int'/>",
          "SignalDispatcher d: \"arguments\" are useless for slot SignalAllInt"},
        {"slot_transfered='ReindexVoid' arguments='1'|<target title='A' slot='Int'/><target title='B' slot='Int'/>",
          "The SignalDispatcher d cannot have more than one child for slot ReindexVoid"},
        {"slot_transfered='ReindexVoid'|<target title='A' slot='Int'/>",
          "SignalDispatcher d: must have an \"arguments\" attribute for slot ReindexVoid"},
        {"slot_transfered='And'|<target title='A' slot='Int'/>",
          "SignalDispatcher d: slot And requires a 'nb-generated-slots' attribute"},
        {"slot_transfered='And' nb-generated-slots='2'|", "The SignalDispatcher d must have at least one child for slot And"},
        {"slot_transfered='DropStringInt'|", "The SignalDispatcher d must have exactly one child for slot DropStringInt"},
        {"slot_transfered='DropStringInt' nb-generated-slots='1'|<target title='A' slot='Void'/>",
          "SignalDispatcher d: slot DropStringInt doesn't use 'nb-generated-slots' attribute."},
        {"slot_transfered='SignalAllInt'|<target title='A' slot='Str'/>",
          "SignalDispatcher d: failed to connect to children slots."},
        {"|", "Attribute (slot_transfered) required not defined"},
    };
    for (const auto& [text, message] : cases) {
        // Splits at the bar: the part before it goes into the dispatcher's tag, the part after it
        // between the tags. The lone "|" leaves both empty and tests the missing mode.
        const std::string attributes = text.substr(0, text.find('|'));
        const std::string children = text.substr(text.find('|') + 1);
        const std::string error = Error(attributes, children);
        EXPECT_EQ(error, message) << text;
        // A failed build must leave nothing registered under d; the bench is shared by all the
        // cases, which reuse that title.
        EXPECT_EQ(bench.Shared().mActions.count("d"), 0u);
    }
    // A mismatch of signatures is reported twice: the log names the target and its slot, while the
    // build error is the general one.
    EXPECT_EQ(log.CountGui("error", "SignalDispatcher d: Can't connect SignalAllInt to slot Str of component A"), 1u);
    // Generated slots are bounded: a count no panel needs is refused.
    EXPECT_NE(Error("slot_transfered='Or' nb-generated-slots='4097'", "<target title='A' slot='Int'/>")
                  .find("attribute nb-generated-slots too big"),
              std::string::npos);
    // A negative count is refused with the same message as one that is too large.
    EXPECT_NE(Error("slot_transfered='Or' nb-generated-slots='-1'", "<target title='A' slot='Int'/>")
                  .find("attribute nb-generated-slots too big"),
              std::string::npos);
}

TEST(SignalDispatcherInCode, BuiltWithoutXml)
{
    // Checked at compile time: a dispatcher can be neither copied nor moved, so code has to hold
    // it by reference or pointer.
    static_assert(!std::is_copy_constructible_v<SignalDispatcher> && !std::is_move_constructible_v<SignalDispatcher>);
    static_assert(!std::is_copy_assignable_v<SignalDispatcher> && !std::is_move_assignable_v<SignalDispatcher>);
    // Declared first, so it outlives the two components that record into it; the dispatcher comes
    // last and is destroyed before its targets.
    std::vector<std::string> calls;
    OrvexTest::RecordingComponent a("A", calls);
    OrvexTest::RecordingComponent b("B", calls);
    SignalDispatcher d("m", "SignalAllString", 0, {});
    EXPECT_TRUE(d.HasSlot("Enable"));
    // Before CheckAndRecordSlots has run, Enable is there but the slot of the mode is not.
    EXPECT_FALSE(d.HasSlot("SignalAllString"));
    // Without XML the caller does the builder's steps: record every target first, then call
    // CheckAndRecordSlots, then send.
    d.RecordTransfer(&a, "A", "Str");
    d.RecordTransfer(&b, "B", "Str");
    d.CheckAndRecordSlots();
    // Calls the method directly rather than through a named slot; both targets receive the string
    // in the order they were recorded.
    d.TransferStringToChildren("abc");
    EXPECT_EQ(calls, (Strings{"A.Str(abc)", "B.Str(abc)"}));
}

} // namespace
