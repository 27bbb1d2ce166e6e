/*
 * Checks how a slot expression with an argument list, such as T1(7) or T5($1), becomes a
 * connection that calls the slot with those arguments. A grid test builds expressions for all 13
 * by 13 pairs of signal and slot types from small per-type helpers and compares the recorded calls
 * with the expected text. Two table tests then cover refused lists with their exact error, and the
 * way accepted constants are read. Source and target owners record slot calls in one vector of
 * strings, while LogLines captures what the connector reports. Fresh owners are made for each
 * attempt, because a second connect of the same signal and slot would be refused.
 */
#include "LogLines.h"
#include "SignalTestOwner.h"

#include "DeclarativeUI/signals/SignalConnector.h"

#include <gtest/gtest.h>

#include <array>

using namespace SignalTesting;

namespace {

using Calls = std::vector<std::string>;

// The argument types of each SignalType, as letters: i int, f float, d double, s string.
const std::array<std::string, 13> kArguments = {"", "i", "ii", "iii", "if", "s", "ss", "si", "sii", "d", "dd", "di", "sd"};

// The constant written for a slot argument of each type, and how it arrives.
std::string ConstantToken(char type)
{
    // 2.5 and 3.25 are exact in binary, so the text recorded for the call can equal the token
    // character for character.
    switch (type) {
    case 'i':
        return "7";
    case 'f':
        return "2.5";
    case 'd':
        return "3.25";
    default:
        return "'x'";
    }
}
std::string ConstantText(char type)
{
    // Quotes are part of the expression but not of the value, so 'x' arrives as x, while 7 is
    // expected back as 7.
    return type == 's' ? "x" : ConstantToken(type);
}

// What the signal's argument k of the given type arrives as.
std::string SignalArgumentText(char type, int k)
{
    // k counts from 1 like the $k references. The value must be the one Emit sends at that place:
    // $1 of an int signal arrives as 11, $2 of a two-int signal as 12.
    switch (type) {
    case 'i':
        return Text(ArgumentValue<int>(k));
    case 'f':
        return Text(ArgumentValue<float>(k));
    case 'd':
        return Text(ArgumentValue<double>(k));
    default:
        return ArgumentValue<std::string>(k);
    }
}

std::string Join(const std::vector<std::string>& parts)
{
    std::string joined;
    // The comma goes before each part except the first, so an empty list gives an empty string and
    // the caller gets T0() rather than a stray comma.
    for (std::size_t i = 0; i < parts.size(); ++i)
        joined += (i ? "," : "") + parts[i];
    return joined;
}

// Every (signal, slot) pair: constants at every slot argument, then each of
// "$1".."$3" at each slot argument, accepted exactly where the signal has that
// argument with the same type.
TEST(SignalAdapterTests, EveryPairPassesConstantsAndMatchingSignalArguments)
{
    // One log serves the whole grid, so it has to be cleared before an attempt whose lines are
    // counted.
    LogLines log;
    for (int signalType = 0; signalType < 13; ++signalType) {
        for (int slotType = 0; slotType < 13; ++slotType) {
            SCOPED_TRACE(std::string(SignalTypeName(signalType)) + " -> " + SignalTypeName(slotType));
            // The loop index is both the SignalType value and the index into kArguments, so the
            // table must keep the order of the enum. Index 4 is "if", and S4 does carry an int and
            // a float.
            const std::string& signalArgs = kArguments[static_cast<std::size_t>(signalType)];
            const std::string& slotArgs = kArguments[static_cast<std::size_t>(slotType)];
            const std::string signalName = "S" + std::to_string(signalType);
            const std::string slotName = "T" + std::to_string(slotType);

            // tokens holds what is written in the expression and expected what the slot should
            // record. For slot arguments "si" they are 'x',7 and x,7.
            std::vector<std::string> tokens;
            std::vector<std::string> expected;
            for (const char type : slotArgs) {
                tokens.push_back(ConstantToken(type));
                expected.push_back(ConstantText(type));
            }
            {
                // calls is declared before the owners that receive its address, so it is destroyed
                // after them.
                Calls calls;
                Owner source(&calls);
                Owner target(&calls);
                // Constants at every place make the slot independent of the signal's arguments, so
                // all pairs must connect, whatever the two signatures are.
                ASSERT_TRUE(SignalConnector(source, target).Connect(signalName, slotName + "(" + Join(tokens) + ")"))
                    << log.Dump();
                source.Emit(signalName);
                EXPECT_EQ(Calls{slotName + "(" + Join(expected) + ")"}, calls);
            }
            // A slot without arguments skips this loop, so for T0 the constant case above is the
            // whole check.
            for (std::size_t position = 0; position < slotArgs.size(); ++position) {
                for (int k = 1; k <= 3; ++k) {
                    std::vector<std::string> referencing = tokens;
                    referencing[position] = "$" + std::to_string(k);
                    // The size test must come first, as it keeps k - 1 from indexing past the end.
                    // With signal "if" and slot "ii", $1 fits at either place, $2 is a float and
                    // does not, and $3 is beyond the signal's arguments.
                    const bool fits = k <= static_cast<int>(signalArgs.size()) &&
                                      signalArgs[static_cast<std::size_t>(k - 1)] == slotArgs[position];
                    Calls calls;
                    Owner source(&calls);
                    Owner target(&calls);
                    // Without this, the count of one error below would include lines from earlier
                    // refusals.
                    log.Clear();
                    EXPECT_EQ(fits, SignalConnector(source, target).Connect(signalName,
                                                                            slotName + "(" + Join(referencing) + ")"))
                        << Join(referencing);
                    // A refused reference gives one error line, and there is no connection to emit
                    // through.
                    if (!fits) {
                        EXPECT_EQ(1u, log.Lines().size()) << log.Dump();
                        continue;
                    }
                    // The other places keep their constants, which shows that a reference replaces
                    // nothing but its own argument.
                    std::vector<std::string> arrived = expected;
                    arrived[position] = SignalArgumentText(slotArgs[position], k);
                    // The second emission shows that the stored constants survive a call and are
                    // not used up by the first.
                    source.Emit(signalName);
                    source.Emit(signalName);
                    EXPECT_EQ((Calls(2, slotName + "(" + Join(arrived) + ")")), calls);
                }
            }
        }
    }
}

// One refused expression with the exact text of its error. The message is a std::string because
// some rows append quoteMessage to their own text.
struct BadList {
    const char* signal;
    const char* slotExpression;
    const char* function; // location prefix, or none
    std::string message;
};

TEST(SignalAdapterTests, BadArgumentListsAreReportedOnce)
{
    const std::string quoteMessage = "Strings need to be between single quotes ' or back quotes `.";
    // The rows follow the stages of reading a list: splitting it, counting it against the slot,
    // then checking references and converting constants. T2(x, y, z) reports the count although x
    // is no int, so counting comes before conversion. T2(x, y) reports x alone, so the first bad
    // argument ends the attempt. $0 and $4 are treated as constants, not references. 2147483648 is
    // one more than the largest 32-bit int, and 1e39 exceeds the float range.
    const BadList cases[] = {
        {"S1", "T1(1,)", "TokenizeAdapterArgs", "Bad argument list: T1(1,): missing argument after last comma"},
        {"S1", "T1(1,   )", "TokenizeAdapterArgs", "Bad argument list: T1(1,): missing argument after last comma"},
        {"S1", "T6('ab, )", "TokenizeAdapterArgs", "Bad argument list: T6('ab,): missing argument after last comma"},
        {"S1", "T1(,1)", "TokenizeAdapterArgs", "Bad argument list: T1(,1): missing argument before comma."},
        {"S1", "T2(1, ,2)", "TokenizeAdapterArgs", "Bad argument list: T2(1, ,2): missing argument before comma."},
        {"S1", "T5('ab)", "TokenizeAdapterArgs", "Bad argument list: T5('ab): mismatched ' quote."},
        {"S1", "T5( `ab )", "TokenizeAdapterArgs", "Bad argument list: T5( `ab): mismatched ` quote."},
        {"S1", "T2(1 2)", "TokenizeAdapterArgs", "Bad argument list: T2(1 2): missing comma after 1"},
        {"S1", "T6('a'b, 'c')", "TokenizeAdapterArgs", "Bad argument list: T6('a'b, 'c'): missing comma after 'a'"},
        {"S1", "T2(1)", "ParseAdapterArgs", "Bad number of arguments for slot T2. Expected 2, got 1."},
        {"S1", "T1(  )", "ParseAdapterArgs", "Bad number of arguments for slot T1. Expected 1, got 0."},
        {"S1", "T2(x, y, z)", "ParseAdapterArgs", "Bad number of arguments for slot T2. Expected 2, got 3."},
        {"S1", "T1($2)", "", "Can't connect argument $2 of signal S1 to argument 1 of slot T1: signal has 1 arguments."},
        {"S0", "T5($1)", "", "Can't connect argument $1 of signal S0 to argument 1 of slot T5: signal has 0 arguments."},
        {"S1", "T9($1)", "", "Can't connect argument $1 of signal S1 to argument 1 of slot T9: not the same type"},
        {"S4", "T2(1,$2)", "", "Can't connect argument $2 of signal S4 to argument 2 of slot T2: not the same type"},
        {"S10", "T4(1,$1)", "", "Can't connect argument $1 of signal S10 to argument 2 of slot T4: not the same type"},
        {"S1", "T1(2147483648)", "",
         "Bad value '2147483648' for argument 1 of slot T1. Expected a int.\n(exception: number out of range)"},
        {"S1", "T1(abc)", "", "Bad value 'abc' for argument 1 of slot T1. Expected a int.\n(exception: no number at the start)"},
        {"S1", "T1((1))", "", "Bad value '(1)' for argument 1 of slot T1. Expected a int.\n(exception: no number at the start)"},
        {"S1", "T1('1')", "", "Bad value ''1'' for argument 1 of slot T1. Expected a int.\n(exception: no number at the start)"},
        {"S1", "T1($0)", "", "Bad value '$0' for argument 1 of slot T1. Expected a int.\n(exception: no number at the start)"},
        {"S1", "T9(x)", "", "Bad value 'x' for argument 1 of slot T9. Expected a double.\n(exception: no number at the start)"},
        {"S1", "T4(1, 1e39)", "",
         "Bad value '1e39' for argument 2 of slot T4. Expected a float.\n(exception: number out of range)"},
        {"S1", "T5($4)", "", "Bad value $4 for argument 1 of slot T5: " + quoteMessage},
        {"S1", "T5(abc)", "", "Bad value abc for argument 1 of slot T5: " + quoteMessage},
        {"S1", "T6('a', b)", "", "Bad value b for argument 2 of slot T6: " + quoteMessage},
        {"S1", "T2(x, y)", "", "Bad value 'x' for argument 1 of slot T2. Expected a int.\n(exception: no number at the start)"},
    };
    for (const BadList& item : cases) {
        SCOPED_TRACE(item.slotExpression);
        LogLines log;
        Owner source;
        Owner target;
        EXPECT_FALSE(SignalConnector(source, target).Connect(item.signal, item.slotExpression));
        // This must stop the test when the count is wrong, since the next line reads the first
        // entry.
        ASSERT_EQ(1u, log.Lines().size()) << log.Dump();
        EXPECT_TRUE(LineIs(log.Lines()[0], "description", "error", item.function, item.message));
        // A refusal must leave no record behind in the source.
        EXPECT_EQ(0u, source.ConnectionRecordCount());
    }
}

// One expression and the call it should produce. A null call marks an expression that must be
// refused.
struct GoodList {
    const char* signal;
    const char* slotExpression;
    const char* call;
};

TEST(SignalAdapterTests, ConstantsAreReadAsWritten)
{
    // Numbers are read up to the first character that does not belong to them, so 12abc gives 12,
    // and 3.9 read as an int gives 3 without rounding. Inside one kind of quote, the other kind
    // and commas are plain text. References may be swapped or repeated: $2,$1 on S2 gives 12,11.
    const GoodList cases[] = {
        {"S1", "T1(12abc)", "T1(12)"},
        {"S1", "T1(3.9)", "T1(3)"},
        {"S1", "T1(-5)", "T1(-5)"},
        {"S1", "T1(+6)", "T1(6)"},
        {"S1", "T1($1)", "T1(11)"},
        {"S1", "T1(  $1  )", "T1(11)"},
        {"S1", "T5('a, `b c')", "T5(a, `b c)"},
        {"S1", "T5(`it's`)", "T5(it's)"},
        {"S1", "T5('')", "T5()"},
        {"S1", "T0()", "T0()"},
        {"S7", "T0(   )", "T0()"},
        {"S1", "T7('text',$1)", "T7(text,11)"},
        {"S2", "T2($2,$1)", "T2(12,11)"},
        {"S2", "T2($1 , $1)", "T2(11,11)"},
        {"S4", "T4($1, $2)", "T4(11,2.5)"},
        {"S9", "T9(-1.5e1)", "T9(-15)"},
        {"S9", "T10(.5, $1)", "T10(0.5,1.25)"},
        {"S6", "T8($2, 1, 2)", "T8(s2,1,2)"},
        {"S1", "T1(\t5)", nullptr},
    };
    for (const GoodList& item : cases) {
        SCOPED_TRACE(item.slotExpression);
        LogLines log;
        Calls calls;
        Owner source(&calls);
        Owner target(&calls);
        const bool connected = SignalConnector(source, target).Connect(item.signal, item.slotExpression);
        // Blanks around an argument are skipped but a tab is not, so the tab row ends here without
        // an emission.
        if (item.call == nullptr) {
            EXPECT_FALSE(connected) << "a tab is no blank";
            continue;
        }
        ASSERT_TRUE(connected) << log.Dump();
        source.Emit(item.signal);
        EXPECT_EQ(Calls{item.call}, calls);
    }
}

} // namespace
