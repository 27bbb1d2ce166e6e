/*
 * Exercises the tables in which an owner keeps its named slots and signals: registration, look-up,
 * signature queries and lifetime. When a look-up misses, the owner is asked to create the entry,
 * and its request counters let the tests tell a table hit from a creation. Three tests run the
 * same steps on both tables through RegistryCase, whose callables hide the different method names.
 * The others work on an owner or a registry directly.
 */
#include "LogLines.h"
#include "SignalTestOwner.h"

#include "DeclarativeUI/signals/TypedConnection.h"

#include "log/CException.h"

#include <gtest/gtest.h>

using namespace SignalTesting;

namespace {

// The same checks for both registries: what differs is the noun and the calls.
struct RegistryCase {
    // Both strings are compared with log text: the noun appears inside the messages and
    // lookupFunction is their location prefix.
    const char* noun;
    const char* lookupFunction;
    std::function<bool(Owner&, const std::string&, SignalInfo&)> get;
    std::function<int(Owner&, const std::string&)> signature;
    std::function<void(Owner&, const std::string&)> registerTwice; // second registration of an existing name
    // How often the owner has been asked to create a missing entry of this kind.
    std::function<int(const Owner&)> requests;
};

std::vector<RegistryCase> Registries()
{
    // The lambdas capture nothing and take the owner as a parameter, so one case can serve any
    // owner a test creates.
    return {
        {"slot", "GetSlot", [](Owner& owner, const std::string& name, SignalInfo& info) { return owner.GetSlot(name, info); },
         [](Owner& owner, const std::string& name) { return owner.GetSlotSignature(name); },
         [](Owner& owner, const std::string& name) { owner.AddSlot<void(int)>(name); },
         [](const Owner& owner) { return owner.slotRequests; }},
        {"signal", "GetSignal",
         [](Owner& owner, const std::string& name, SignalInfo& info) { return owner.GetSignal(name, info); },
         [](Owner& owner, const std::string& name) { return owner.GetSignalSignature(name); },
         [](Owner& owner, const std::string& name) { owner.AddSignal<void(int)>(name); },
         [](const Owner& owner) { return owner.signalRequests; }},
    };
}

std::string Capitalized(const char* noun)
{
    // Works on a copy because the noun is a string literal. The result turns slot into Slot for
    // the expected prefix [RegisterSlot].
    std::string text = noun;
    text[0] = static_cast<char>(std::toupper(text[0]));
    return text;
}

TEST(SignalRegistryTests, SecondRegistrationKeepsTheFirstEntry)
{
    for (const RegistryCase& registry : Registries()) {
        SCOPED_TRACE(registry.noun);
        LogLines log;
        Owner owner;
        // On a new owner this is the first registration. The duplicate is the same call made again
        // after the look-up, and the count of one line shows that the first was silent.
        registry.registerTwice(owner, "Foo");
        SignalInfo first;
        ASSERT_TRUE(registry.get(owner, "Foo", first));
        registry.registerTwice(owner, "Foo");
        ASSERT_EQ(1u, log.Lines().size()) << log.Dump();
        EXPECT_TRUE(LineIs(log.Lines()[0], "internal", "warning", "",
                           "[Register" + Capitalized(registry.noun) + "] " + registry.noun +
                               " is registered for the second time : Foo"));
        SignalInfo second;
        ASSERT_TRUE(registry.get(owner, "Foo", second));
        EXPECT_EQ(SignalType::e_void_int, second.type);
        EXPECT_EQ("Foo", second.name);
        // Foo was in the table at both look-ups, so the owner was not asked to create it.
        EXPECT_EQ(0, registry.requests(owner));
    }
    // The slot kept is the first callable.
    Owner owner;
    std::vector<std::string> calls;
    // The two callables leave different words, so calling the kept entry reveals which one it is.
    owner.RegisterSlot<void(int)>("Foo", e_void_int, [&](int) { calls.push_back("first"); });
    owner.RegisterSlot<void(int)>("Foo", e_void_int, [&](int) { calls.push_back("second"); });
    SignalInfo info;
    ASSERT_TRUE(owner.GetSlot("Foo", info));
    SignalValueCast<std::function<void(int)>>(info.value)(1);
    EXPECT_EQ(std::vector<std::string>{"first"}, calls);
}

TEST(SignalRegistryTests, LookupCreatesLazilyOnceAndReportsWhatItCannotFind)
{
    for (const RegistryCase& registry : Registries()) {
        SCOPED_TRACE(registry.noun);
        const std::string noun = registry.noun;
        LogLines log;
        Owner owner;
        // Recognisable values that a failed look-up must leave as they are.
        SignalInfo untouched{"before", 7, SignalValue()};

        EXPECT_FALSE(registry.get(owner, "Foo", untouched));
        // A miss asks the owner once, and when it declines, the look-up ends with a warning.
        EXPECT_EQ(1, registry.requests(owner));
        EXPECT_EQ("before", untouched.name);
        EXPECT_EQ(7, untouched.type);
        ASSERT_EQ(1u, log.Lines().size()) << log.Dump();
        EXPECT_TRUE(LineIs(log.Lines()[0], "internal", "warning", registry.lookupFunction,
                           "this " + noun + " has not been created: Foo"));

        log.Clear();
        // The owner now claims success without adding an entry. The registry must notice that the
        // name is still absent and log an error instead of handing out an entry.
        owner.answerTrueWithoutRegistering = true;
        EXPECT_FALSE(registry.get(owner, "Bar", untouched));
        EXPECT_EQ("before", untouched.name);
        ASSERT_EQ(1u, log.Lines().size()) << log.Dump();
        EXPECT_TRUE(LineIs(log.Lines()[0], "internal", "error", registry.lookupFunction,
                           "SHOULD NEVER HAPPEN - this " + noun + " is not registered: Bar"));

        log.Clear();
        owner.answerTrueWithoutRegistering = false;
        // The owner creates T9 or S9 on request, with the double signature checked below.
        const std::string lazy = noun == "slot" ? "T9" : "S9";
        // The failed look-ups above have already raised the counter, so what follows is measured
        // from here.
        const int before = registry.requests(owner);
        SignalInfo info;
        ASSERT_TRUE(registry.get(owner, lazy, info));
        EXPECT_EQ(e_void_double, info.type);
        EXPECT_EQ(lazy, info.name);
        // This second look-up is answered from the table, so the counter grows by one over both.
        ASSERT_TRUE(registry.get(owner, lazy, info));
        EXPECT_EQ(before + 1, registry.requests(owner));
        EXPECT_EQ(e_void_double, registry.signature(owner, lazy));
        EXPECT_TRUE(log.Lines().empty()) << log.Dump();
    }
}

TEST(SignalRegistryTests, SignatureOfAnUnknownNameThrows)
{
    for (const RegistryCase& registry : Registries()) {
        SCOPED_TRACE(registry.noun);
        Owner owner;
        try {
            registry.signature(owner, "Foo");
            // Reached just when the call does not throw, since a signature query has to report an
            // unknown name by exception.
            ADD_FAILURE();
        } catch (const Ondrel::CException& error) {
            const std::string text = error.what();
            const std::string expected = std::string("this ") + registry.noun + " is not registered: Foo(";
            // Compares the beginning alone, for example "this slot is not registered: Foo(", and
            // leaves open what follows the parenthesis.
            EXPECT_EQ(expected, text.substr(0, expected.size()));
        }
    }
}

TEST(SignalRegistryTests, NamesAreExactBytes)
{
    Owner owner;
    // The same name goes into both tables without conflict, as slots and signals are kept apart.
    owner.AddSlot<void(int)>("SetParamValue");
    owner.AddSignal<void(int)>("SetParamValue");
    SignalInfo info;
    // A trailing blank, a different case and a missing last letter: none of them may match the
    // registered name.
    for (const char* other : {"SetParamValue ", "setparamvalue", "SetParamValu"}) {
        SCOPED_TRACE(other);
        EXPECT_FALSE(owner.GetSlot(other, info));
        EXPECT_FALSE(owner.GetSignal(other, info));
        EXPECT_FALSE(owner.HasSlot(other));
    }
    EXPECT_TRUE(owner.GetSlot("SetParamValue", info));
    // The three failed GetSlot calls account for the three requests. HasSlot and the successful
    // look-up added none.
    EXPECT_EQ(3, owner.slotRequests);
    EXPECT_FALSE(owner.HasSlot("T1")) << "a direct look-up creates nothing";
    EXPECT_EQ(3, owner.slotRequests);
}

TEST(SignalRegistryTests, RegistrationOfAMismatchedSignatureIsRefused)
{
    LogLines log;
    Owner owner;
    // The template argument says double while the stated type says int, so the entry is refused on
    // registration.
    owner.AddSlot<void(double)>("Foo", e_void_int);
    SignalInfo info;
    // HasSlot looks without asking the owner to create anything, so the question adds no log line
    // of its own before the check below.
    EXPECT_FALSE(owner.HasSlot("Foo"));
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_TRUE(LineIs(log.Lines()[0], "internal", "error", "",
                       "[RegisterSlot] slot type e_void_int does not match its signature e_void_double : Foo"));
}

TEST(SignalRegistryTests, DestroyingTheSignalRegistryKeepsItsConnections)
{
    std::vector<std::string> calls;
    Owner slots(&calls);
    // Declared outside the block so that it outlives the registry, which is given just its
    // address.
    NamedSignal<void(int)> signal;
    {
        Signals registry;
        registry.RegisterSignal("Changed", e_void_int, &signal);
        SignalInfo signalInfo;
        SignalInfo slotInfo;
        ASSERT_TRUE(registry.GetSignal("Changed", signalInfo));
        ASSERT_TRUE(slots.GetSlot("T1", slotInfo));
        // The static form of Connect takes both registries, both entries and the typed callable,
        // so no connector object is needed.
        ASSERT_TRUE(SignalConnector::Connect<void(int)>(registry, slots, signalInfo, slotInfo,
                                                        SignalValueCast<std::function<void(int)>>(slotInfo.value)));
        EXPECT_EQ(1u, registry.ConnectionRecordCount());
    }
    // The registry and its record are gone by now. The slot still runs because the connection
    // itself is held by the boost signal.
    signal(5);
    EXPECT_EQ(std::vector<std::string>{"T1(5)"}, calls);
}

} // namespace
