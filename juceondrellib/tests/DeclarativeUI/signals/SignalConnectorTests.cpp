/*
 * Drives SignalConnector by signal and slot names and checks its return value, its log lines, the
 * slot calls made and the number of records kept in the source. A plain slot name needs the
 * signal's own signature, while a name with an argument list goes through the adapter. The fixture
 * gives each test one source, one target and one connector. Steps within a test build on the
 * connections and log lines of earlier steps, so their order matters and the log is cleared where
 * lines are counted anew.
 */
#include "LogLines.h"
#include "SignalTestOwner.h"

#include "DeclarativeUI/signals/SignalConnector.h"

#include <gtest/gtest.h>

using namespace SignalTesting;

namespace {

using Calls = std::vector<std::string>;

// S<n>/T<n>: signal/slot of SignalType n (see SignalTestOwner.h).
struct ConnectorFixture : ::testing::Test {
    // Member order matters: the log exists before the owners and outlives them, calls must exist
    // before its address is handed out, and the connector comes last because it is built from
    // source and target.
    LogLines log;
    Calls calls;
    Owner source{&calls};
    Owner target{&calls};
    SignalConnector connector{source, target};
};

TEST_F(ConnectorFixture, PlainNameOfAnotherSignatureIsRefused)
{
    // A plain name allows no conversion, so an int signal cannot feed a double slot.
    EXPECT_FALSE(connector.Connect("S1", "T9"));
    ASSERT_EQ(1u, log.Lines().size()) << log.Dump();
    EXPECT_TRUE(LineIs(log.Lines()[0], "description", "error", "CheckConnection",
                       "The signal type e_void_int is not compatible with the slot type e_void_double"));
    EXPECT_EQ(0u, source.ConnectionRecordCount());
}

TEST_F(ConnectorFixture, SlotExpressionsChooseTheForm)
{
    // A closing parenthesis without an opening one is refused before any look-up, hence a single
    // line with no registry warning.
    EXPECT_FALSE(connector.Connect("S1", "Foo)"));
    ASSERT_EQ(1u, log.Lines().size()) << log.Dump();
    EXPECT_TRUE(LineIs(log.Lines()[0], "description", "error", "", " Bad slot name 'Foo)' : Missing parenthesis."));

    log.Clear();
    // The name is everything before the parenthesis, including the blank, so "T1 " is looked up
    // and not found. The registry warns first, then the connector reports its error.
    EXPECT_FALSE(connector.Connect("S1", "T1 (1)"));
    ASSERT_EQ(2u, log.Lines().size()) << log.Dump();
    EXPECT_TRUE(LineIs(log.Lines()[0], "internal", "warning", "GetSlot", "this slot has not been created: T1 "));
    EXPECT_TRUE(
        LineIs(log.Lines()[1], "description", "error", "ConnectWithAdapter", "The slot T1  does not exist in this component"));

    log.Clear();
    // Without a closing parenthesis the whole text counts as a plain name, as the location
    // CheckConnection and the name T1(1 in the message show.
    EXPECT_FALSE(connector.Connect("S1", "T1(1"));
    ASSERT_EQ(2u, log.Lines().size()) << log.Dump();
    EXPECT_TRUE(
        LineIs(log.Lines()[1], "description", "error", "CheckConnection", "The slot T1(1 does not exist in this component"));

    log.Clear();
    // An empty argument list selects the adapter, which drops the signal's int. The plain name T0
    // would have a different signature from S1.
    EXPECT_TRUE(connector.Connect("S1", "T0()"));
    source.Emit("S1");
    EXPECT_EQ(Calls{"T0()"}, calls);
    EXPECT_TRUE(log.Lines().empty()) << log.Dump();
}

TEST_F(ConnectorFixture, MissingSignalGivesTheRegistryWarningAndTheConnectorError)
{
    // Both forms give the same two messages and differ just in the function named as the location
    // of the second.
    for (const char* expression : {"T1", "T1($1)"}) {
        SCOPED_TRACE(expression);
        log.Clear();
        EXPECT_FALSE(connector.Connect("Nope", expression));
        ASSERT_EQ(2u, log.Lines().size()) << log.Dump();
        EXPECT_TRUE(LineIs(log.Lines()[0], "internal", "warning", "GetSignal", "this signal has not been created: Nope"));
        EXPECT_TRUE(LineIs(log.Lines()[1], "description", "error",
                           std::string(expression) == "T1" ? "CheckConnection" : "ConnectWithAdapter",
                           "The signal Nope does not exist in this component"));
    }
}

TEST_F(ConnectorFixture, BrokenEntriesAreRefused)
{
    // Registering an empty function logs nothing. The two lines counted below come from the two
    // Connect calls, one for each form.
    target.RegisterSlot<void(int)>("Empty", e_void_int, std::function<void(int)>());
    EXPECT_FALSE(connector.Connect("S1", "Empty"));
    EXPECT_FALSE(connector.Connect("S1", "Empty($1)"));
    ASSERT_EQ(2u, log.Lines().size()) << log.Dump();
    for (const LogLines::Line& line : log.Lines())
        EXPECT_TRUE(LineIs(line, "internal", "error", "", "[SignalConnector::Connect] any_cast<boost::signals2::slot<??? *> failed "));

    log.Clear();
    // A null signal pointer is likewise accepted on registration and found out by Connect.
    source.RegisterSignal<void(int)>("Null", e_void_int, nullptr);
    EXPECT_FALSE(connector.Connect("Null", "T1"));
    ASSERT_EQ(1u, log.Lines().size()) << log.Dump();
    EXPECT_TRUE(LineIs(log.Lines()[0], "internal", "error", "",
                       "[SignalConnector::Connect] any_cast<boost::signals2::signal<??? *> failed "));
    EXPECT_EQ(0u, source.ConnectionRecordCount());

    log.Clear();
    // The types used in these tests run from 0 to 12, so 13 is one past the end. The slot is
    // found, but no signature can be chosen for it.
    target.AddSlot<void(int)>("Beyond", static_cast<SignalType>(13));
    EXPECT_FALSE(connector.Connect("S1", "Beyond(1)"));
    ASSERT_EQ(1u, log.Lines().size()) << log.Dump();
    EXPECT_TRUE(LineIs(log.Lines()[0], "description", "error", "CallWithSignature", "This signal type does not exist"));
}

TEST_F(ConnectorFixture, APairConnectsOnceWhateverTheArgumentList)
{
    EXPECT_TRUE(connector.Connect("S1", "T1"));
    EXPECT_FALSE(connector.Connect("S1", "T1"));
    // A pair is identified by its signal and slot, so a new argument list does not make it a new
    // connection.
    EXPECT_FALSE(connector.Connect("S1", "T1(7)"));
    ASSERT_EQ(2u, log.Lines().size()) << log.Dump();
    for (const LogLines::Line& line : log.Lines())
        EXPECT_TRUE(LineIs(line, "internal", "error", "", "[SignalConnector::Connect] connection already exists S1"));
    // A single call with 11, the emitted value, shows that the refused attempts attached nothing;
    // the list with 7 would have added T1(7).
    source.Emit("S1");
    EXPECT_EQ(Calls{"T1(11)"}, calls);
    EXPECT_EQ(1u, source.ConnectionRecordCount());

    // Two argument lists for one slot: the second is refused too.
    EXPECT_TRUE(connector.Connect("S2", "T1($2)"));
    EXPECT_FALSE(connector.Connect("S2", "T1($1)"));
}

TEST_F(ConnectorFixture, DisconnectRemovesTheRecordByNames)
{
    EXPECT_FALSE(connector.Disconnect("S1", "T1"));
    ASSERT_EQ(1u, log.Lines().size()) << log.Dump();
    EXPECT_TRUE(LineIs(log.Lines()[0], "internal", "error", "", "[SignalConnector::Disconnect] connection does not exist S1"));

    log.Clear();
    // The argument list is cut off before the look-up, so the error names Nope and not Nope(1).
    EXPECT_FALSE(connector.Disconnect("S1", "Nope(1)"));
    ASSERT_EQ(2u, log.Lines().size()) << log.Dump();
    EXPECT_TRUE(LineIs(log.Lines()[1], "description", "error", "operator()", "The slot Nope does not exist in this component"));

    ASSERT_TRUE(connector.Connect("S1", "T1(5)"));
    EXPECT_TRUE(connector.Disconnect("S1", "T1")) << "the argument list plays no part";
    EXPECT_EQ(0u, source.ConnectionRecordCount());
    // Checks that the callable was really detached, not just that its record was dropped.
    source.Emit("S1");
    EXPECT_TRUE(calls.empty());
    // Once the record is gone, the same pair can be connected again, here in the other form.
    EXPECT_TRUE(connector.Connect("S1", "T1"));
    source.Emit("S1");
    EXPECT_EQ(Calls{"T1(11)"}, calls);
}

TEST_F(ConnectorFixture, EndedConnectionsLeaveRecordsThatAreReused)
{
    ASSERT_TRUE(connector.Connect("S1", "T1"));
    SignalInfo signal;
    ASSERT_TRUE(source.GetSignal("S1", signal));
    // Ends the connection directly on the boost signal, bypassing the connector, so the record
    // stays behind and the count is still 1.
    SignalValueCast<boost::signals2::signal<void(int)>*>(signal.value)->disconnect_all_slots();
    EXPECT_EQ(1u, source.ConnectionRecordCount());
    EXPECT_TRUE(connector.Connect("S1", "T1")) << "the ended record is reused";
    EXPECT_EQ(1u, source.ConnectionRecordCount());
    source.Emit("S1");
    EXPECT_EQ(Calls{"T1(11)"}, calls);

    SignalValueCast<boost::signals2::signal<void(int)>*>(signal.value)->disconnect_all_slots();
    // Disconnect looks for the record, not for a live connection, so it succeeds here, whereas it
    // failed above for a pair with no record.
    EXPECT_TRUE(connector.Disconnect("S1", "T1"));
    EXPECT_EQ(0u, source.ConnectionRecordCount());
    EXPECT_TRUE(connector.Connect("S1", "T1"));
}

TEST_F(ConnectorFixture, SlotsRunInConnectOrderAcrossOwnersAndSignals)
{
    Owner second(&calls);
    target.AddSlot<void(int)>("A");
    target.AddSlot<void(int)>("B");
    // B is connected before A so that calling in name order would fail the check below.
    EXPECT_TRUE(connector.Connect("S1", "B"));
    EXPECT_TRUE(connector.Connect("S1", "A"));
    EXPECT_TRUE(SignalConnector(source, second).Connect("S1", "T1")) << "another owner's slot of the same name";
    EXPECT_TRUE(connector.Connect("S1", "T1"));
    EXPECT_TRUE(connector.Connect("S9", "T1(4)")) << "one slot on two signals";
    source.Emit("S1");
    source.Emit("S9");
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments. The two T1(11) entries come from second and then target, and T1(4) from the
    // emission of S9.
    EXPECT_EQ((Calls{"B(11)", "A(11)", "T1(11)", "T1(11)", "T1(4)"}), calls);
    EXPECT_EQ(5u, source.ConnectionRecordCount());
}

TEST_F(ConnectorFixture, ASlotOwnersDeathEndsItsConnections)
{
    // Held by pointer so that the slot owner can be destroyed while the source lives on and still
    // emits.
    auto doomed = std::make_unique<Owner>(&calls);
    ASSERT_TRUE(SignalConnector(source, *doomed).Connect("S1", "T1"));
    // Covers an adapted connection beside the plain one, since both must end with the owner.
    ASSERT_TRUE(SignalConnector(source, *doomed).Connect("S5", "T1(7)"));
    doomed.reset();
    source.Emit("S1");
    source.Emit("S5");
    EXPECT_TRUE(calls.empty());

    // A derived owner can end them before its own members go.
    ASSERT_TRUE(connector.Connect("S1", "T1"));
    // The target itself stays alive here, so it is this call that ends the connection.
    target.EndSlotConnections();
    source.Emit("S1");
    EXPECT_TRUE(calls.empty());
}

} // namespace
