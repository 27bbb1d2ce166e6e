// Expressions: formulas and text templates over parameters, signals,
// constants and other expressions, publishing a typed "Result".
#include "actions/ActionBench.h"
#include "GuiTestSupport.h"
#include "actions/params/Expression.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using Ondrel::JuceOndrelLib::DeclarativeUI::Expression;
using Ondrel::JuceOndrelLib::DeclarativeUI::ISmartComponentListener;
using OrvexTest::ActionBench;
using OrvexTest::FakeParameter;
using Strings = std::vector<std::string>;

class ExpressionTest : public ::testing::Test {
protected:
    ExpressionTest()
    {
        // The parameters get the ids 0 to 2 in this order; UpdateViewFromModel(0) below means
        // Cutoff.
        FakeParameter cutoff{"Cutoff"};
        cutoff.value = 0.5f;
        FakeParameter mode{"Mode", {"a", "b", "c", "d"}};
        // The index, the normalised value and the text of Mode differ on purpose: 2, 0.6 and "c"
        // show which of them a marker has read.
        mode.index = 2;
        mode.value = 0.6f;
        mode.valueText = "c";
        FakeParameter path{"Path"};
        // The bytes end with two zeros, and the text made from them is expected to stop before the
        // first: "File abc".
        path.data = {'a', 'b', 'c', '\0', '\0'};
        bench.Builder().mParameters = {cutoff, mode, path};
        bench.AddComponent("A");
    }
    // Builds the actions; each expression's "Result" is recorded under its title.
    void Build(const std::string& actions, const Strings& titles)
    {
        bench.Build("<actions>" + actions + "</actions>");
        for (const std::string& title : titles) {
            Expression& expression = bench.Action<Expression>(title);
            // The listener's argument type must match the signal that the result type publishes.
            // Bool results have no branch of their own: they are sent as int, like the int ones.
            if (expression.GetResultType() == Expression::ResultType::kString)
                bench.Listen<const std::string&>(expression, "Result", title);
            else if (expression.GetResultType() == Expression::ResultType::kDouble)
                bench.Listen<double>(expression, "Result", title);
            else
                bench.Listen<int>(expression, "Result", title);
        }
    }
    Expression& Get(const std::string& title) { return bench.Action<Expression>(title); }
    // The after-load pass, in this order.
    void Loaded(const Strings& titles)
    {
        // The order shows in the recorded results, because loading an expression that reads
        // another one evaluates its source again.
        for (const std::string& title : titles)
            Get(title).onAllGUILoaded();
    }

    GuiLogRecorder log;
    ActionBench bench;
};

TEST_F(ExpressionTest, BoolResultsFeedTheirTruncatedValue)
{
    // 0.7 - 0.5 is 0.2: b sends 1, while its reader n receives 0.2 truncated to 0. The power
    // operator groups from the left, so p is (2 ^ 3) ^ 2 = 64 and not 512.
    Build("<expression title='b' type='bool' evaluate='x - 0.5'><x type='double' default='0.7'/></expression>"
          "<expression title='n' type='int' evaluate='r' r='exprVal(b)'/>"
          "<expression title='p' type='double' evaluate='2 ^ 3 ^ 2'/>",
          {"b", "n", "p"});
    Loaded({"b", "n", "p"});
    // The second b(1) comes from loading n, which evaluates its source before itself.
    EXPECT_EQ(bench.Take(), (Strings{"b(1)", "b(1)", "n(0)", "p(64)"}));
    // x = 0.2 makes the formula -0.3, which b sends as 0. Truncated it is still 0 for n, so n sees
    // no change and stays silent.
    bench.Call<void(double)>(Get("b"), "SetDouble_x", 0.2);
    EXPECT_EQ(bench.Take(), Strings{"b(0)"});
    // 1.7 - 0.5 = 1.2 truncates to 1, so this time the reader's input changes and n follows b.
    bench.Call<void(double)>(Get("b"), "SetDouble_x", 1.7);
    EXPECT_EQ(bench.Take(), (Strings{"b(1)", "n(1)"}));
}

TEST_F(ExpressionTest, StringTemplates)
{
    // A variable without a type takes the type of its expression: n is text here and is inserted
    // as it stands, while the int k is written with six decimals.
    Build("<expression title='s' type='string' evaluate='Preset ${n}'><n default='1'/></expression>"
          "<expression title='t' type='string' evaluate='${c}|${k}|${m}' c='normVal(Cutoff)' m='mappedVal(Mode)'>"
          "<k type='int' default='3'/></expression>"
          "<expression title='f' type='string' evaluate='File ${p}' p='dataVal(Path)'/>",
          {"s", "t", "f"});
    // Before the load pass the parameter variables c and m are still 0; k already has its declared
    // default.
    bench.Call<void()>(Get("t"), "Evaluate");
    EXPECT_EQ(bench.Take(), Strings{"t(0.000000|3.000000|0.000000)"});
    Loaded({"s", "t", "f"});
    // After loading, normVal gives the number 0.5, whereas mappedVal in a text template gives the
    // parameter's text "c".
    EXPECT_EQ(bench.Take(), (Strings{"s(Preset 1)", "t(0.500000|3.000000|c)", "f(File abc)"}));
    // The second call brings the text already held, so the two calls cause one evaluation.
    bench.Call<void(const std::string&)>(Get("s"), "SetString_n", std::string("2"));
    bench.Call<void(const std::string&)>(Get("s"), "SetString_n", std::string("2"));
    EXPECT_EQ(bench.Take(), Strings{"s(Preset 2)"});
}

TEST_F(ExpressionTest, OnlyChangesEvaluate)
{
    // With evaluate-on-change off, q doesn't even evaluate at load: the first Take holds d's 1 * 2
    // = 2 and nothing from q.
    Build("<expression title='d' type='double' evaluate='v * 2'><v type='double' default='1'/></expression>"
          "<expression title='q' type='int' evaluate='v + c' evaluate-on-change='false' c='normVal(Cutoff)'>"
          "<v default='1'/></expression>",
          {"d", "q"});
    Loaded({"d", "q"});
    EXPECT_EQ(bench.Take(), Strings{"d(2)"});
    Expression& d = Get("d");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 1.0 is the value already held, and setting NaN starts no evaluation either, the first time
    // or when repeated. The following 3.0 must still count as a change.
    for (const double value : {1.0, nan, nan})
        bench.Call<void(double)>(d, "SetDouble_v", value);
    EXPECT_TRUE(bench.Take().empty());
    bench.Call<void(double)>(d, "SetDouble_v", 3.0);
    EXPECT_EQ(bench.Take(), Strings{"d(6)"});

    Expression& q = Get("q");
    // Neither a new variable value nor a change of Cutoff makes q evaluate. Both are picked up by
    // the explicit call: 2 + 0.5 = 2.5, sent as 2.
    bench.Call<void(int)>(q, "SetInt_v", 2);
    q.UpdateViewFromModel(0);
    EXPECT_TRUE(bench.Take().empty());
    bench.Call<void()>(q, "Evaluate");
    EXPECT_EQ(bench.Take(), Strings{"q(2)"});
}

// An int result that is no number, or outside the int range, is sent in range.
TEST_F(ExpressionTest, IntResultsStayInRange)
{
    Build("<expression title='i' type='int' evaluate='v'><v type='double' default='0'/></expression>", {"i"});
    Expression& i = Get("i");
    // The two huge values end at the limits of int, and -2.9 is truncated towards zero to -2, not
    // rounded down to -3.
    for (const double value : {1e300, -1e300, -2.9})
        bench.Call<void(double)>(i, "SetDouble_v", value);
    // Setting NaN sends nothing by itself but the variable keeps it, so the explicit Evaluate
    // works on NaN and sends 0. Had it been dropped, the last result would be -2 again.
    bench.Call<void(double)>(i, "SetDouble_v", std::numeric_limits<double>::quiet_NaN());
    bench.Call<void()>(i, "Evaluate");
    EXPECT_EQ(bench.Take(), (Strings{"i(2147483647)", "i(-2147483648)", "i(-2)", "i(0)"}));
}

TEST_F(ExpressionTest, ParameterMarkers)
{
    // Text after the closing parenthesis of a marker has no effect: c is 0.5 and not 1.5. In a
    // numeric formula mappedVal(Mode) is the index 2, so the result is 0.5 * 10 + 2 = 7.
    Build("<expression title='m' type='double' evaluate='c * 10 + k' c='mappedVal(Cutoff)+1' k='mappedVal(Mode)'/>",
          {"m"});
    Loaded({"m"});
    EXPECT_EQ(bench.Take(), Strings{"m(7)"});
    // Without a closing parenthesis, or a data marker in a numeric expression: a constant formula.
    EXPECT_NE(bench.BuildError("<actions><expression title='x' type='int' evaluate='d' d='dataVal(Path)'/></actions>")
                  .find("Unknown constant: dataVal"),
              std::string::npos);
    EXPECT_NE(bench.BuildError("<actions><expression title='y' type='int' evaluate='d' d='normVal(Cutoff'/></actions>")
                  .find("Unknown constant: normVal"),
              std::string::npos);
}

TEST_F(ExpressionTest, VariablesFedBySignals)
{
    // Late doesn't exist yet and Nobody never will. The build accepts both, since the sources of
    // variables are looked up in the load pass.
    bench.Build("<actions><expression title='w' type='int' evaluate='f + 1'><f type='bool' src='A' "
                "signal='VisibilityChanged'/></expression>"
                "<expression title='l' type='int' evaluate='v'><v src='Late' signal='VisibilityChanged'/></expression>"
                "<expression title='z' type='int' evaluate='v'><v src='Nobody' signal='X'/></expression></actions>");
    bench.Listen<int>(Get("w"), "Result", "w");
    bench.Listen<int>(Get("l"), "Result", "l");
    // Must come before Loaded: l can connect to the component just because it exists by then.
    auto& late = bench.AddComponent("Late");
    Loaded({"w", "l"});
    EXPECT_EQ(bench.Take(), (Strings{"w(1)", "l(0)"}));
    bench.Shared().mComponents.at("A")->setVisible(true);
    EXPECT_TRUE(bench.Take().empty());
    // Declaring f as bool doesn't reduce what its slots take: 2 + 1 gives 3, and 4.5 + 1 = 5.5 is
    // sent as 5.
    bench.Call<void(int)>(Get("w"), "SetInt_f", 2);
    bench.Call<void(double)>(Get("w"), "SetDouble_f", 4.5);
    late.setVisible(true);
    EXPECT_EQ(bench.Take(), (Strings{"w(3)", "w(5)", "l(1)"}));
    // The unknown source shows up only now, as an exception from the load pass.
    EXPECT_EQ(CExceptionMessage([&] { Get("z").onAllGUILoaded(); }),
              "[Expression] no component nor action found under the name Nobody");
}

TEST_F(ExpressionTest, FailedEvaluationsAndCycles)
{
    // y is defined nowhere. The formula is well formed, so the build accepts it and the name fails
    // when it is evaluated. The last two expressions form a loop: b reads a, and b's result is
    // sent to a's variable v.
    Build("<expression title='u' type='int' evaluate='y + 1'/>"
          "<expression title='g' type='int' evaluate='r' r='exprVal(u)'/>"
          "<expression title='a' type='int' evaluate='v + 1'><v default='0'/></expression>"
          "<expression title='b' type='int' evaluate='r + 1' r='exprVal(a)' dest='a' slot='SetInt_v'/>",
          {"u", "a"});
    bench.Call<void()>(Get("u"), "Evaluate");
    // A failed evaluation logs an error and publishes no result.
    EXPECT_TRUE(bench.Take().empty());
    EXPECT_EQ(log.CountGui("error", "[Expression]uFailed to evaluate expression y + 1. Error returned: Unknown constant: y"),
              1u);
    // Its reader never gets a value: it fails on its own missing variable.
    Loaded({"g"});
    // The count goes from 1 to 2 because loading g evaluates its source u once more.
    EXPECT_EQ(log.CountGui("error", "[Expression]uFailed to evaluate expression"), 2u);
    EXPECT_EQ(log.CountGui("error", "[Expression]gFailed to evaluate expression r. Error returned: Unknown constant: r"),
              1u);
    // The cycle a -> b -> a stops at the depth bound, with one line.
    Loaded({"b"});
    const Strings sent = bench.Take();
    // Each evaluation of a leads to one of b, which changes v and so evaluates a again. Only a is
    // recorded here, and it makes up half of the nested evaluations.
    EXPECT_EQ(static_cast<int>(sent.size()), Expression::kMaxNestedEvaluations / 2);
    EXPECT_EQ(log.CountGui("error", "nested deeper than 64"), 1u);
}

TEST_F(ExpressionTest, OneChangeCausesBoundedWork)
{
    // Layers of two expressions, each reading both of the layer before: every
    // layer doubles the evaluations that one change of the first causes.
    constexpr int kLayers = 24;
    // L0_1 is a constant, so one change of v starts a single evaluation in layer 0. Layer 1 then
    // has 2, layer 2 has 4, and layer n has 2 to the power n: unbounded, 24 layers would need
    // 16777215. The nesting is 24 deep at most, below the limit of 64, so it is the limit on the
    // number of evaluations that ends the work.
    std::string actions = "<expression title='L0_0' type='int' evaluate='v'><v default='0'/></expression>"
                          "<expression title='L0_1' type='int' evaluate='1'/>";
    Strings titles{"L0_0", "L0_1"};
    for (int layer = 1; layer < kLayers; ++layer)
        for (int i = 0; i < 2; ++i) {
            // Both expressions of a layer read both of the previous one; adding i keeps their two
            // results apart.
            const std::string previous = "L" + std::to_string(layer - 1) + "_";
            titles.push_back("L" + std::to_string(layer) + "_" + std::to_string(i));
            actions += "<expression title='" + titles.back() + "' type='int' evaluate='a + b + " + std::to_string(i) +
                       "' a='exprVal(" + previous + "0)' b='exprVal(" + previous + "1)'/>";
        }
    bench.Build("<actions>" + actions + "</actions>");
    Loaded(titles);
    // Loading evaluates the layers too. Clearing the log leaves just the line caused by the one
    // change below.
    log.Clear();
    bench.Call<void(int)>(Get("L0_0"), "SetInt_v", 5);
    EXPECT_EQ(log.CountGui("error", "one change caused more than 10000 evaluations"), 1u);
}

// An action that sends no signals.
struct Silent : ISmartComponentListener {};

TEST_F(ExpressionTest, BuildErrors)
{
    // The action is a local object and the shared map holds a pointer to it, so the entry has to
    // be erased before the test returns, as the last line does.
    Silent silent;
    bench.Shared().mActions.emplace("silent", &silent);
    // A real action that is not an expression; the exprVal(notifier) case at the end of the test
    // refers to it.
    bench.Build("<actions><param_changed_notifier title='notifier'/></actions>");
    // Each first string is pasted into the opening tag after the title. Cases with child nodes
    // close that tag and the element themselves.
    const std::pair<std::string, std::string> cases[] = {
        {"type='foo' evaluate='1'", "[Expression] Invalid type foo"},
        {"type='int' evaluate='1'><v type='foo'/></expression>", "[Expression] Invalid type foo"},
        {"type='int' evaluate='1' c='normVal(Nope)'", "[Expression] Unknown parameter in attributenormVal(Nope)"},
        {"type='int' evaluate='1' v='1' v='2'", "attribute v is defined several times"},
        {"type='int' evaluate='1' n='1'><n/></expression>",
         "Argument n is already defined. Remove it from the standard value attributes"},
        {"type='string' evaluate='1' v='dataVal(Cutoff)'",
         "[Expression] Parameter v has been defined as a data but is not actually a data."},
        {"type='string' evaluate='1' v='normVal(Path)'",
         "[Expression] Parameter v has been not defined as a data but is actually a data."},
        {"type='int' evaluate='1' dest='A' slot='Str'", "Cannot connect expression (e) to slot Str for component (A)"},
        {"type='int' evaluate='1'><v src='silent' signal='S'/></expression>",
         "[Expression] Action  silent does not send signals"},
        {"type='int' evaluate='1'><v src='A' signal='NoSuchSignal'/></expression>",
         "[Expression] Cannot connect signal NoSuchSignal from source A"},
        {"type='int'", "Attribute (evaluate) required not defined"},
        {"evaluate='1'", "Attribute (type) required not defined"},
    };
    for (const auto& [attributes, message] : cases) {
        // Decides whether the case still needs its "/>", from whether its text already contains
        // the closing tag.
        const bool closed = attributes.find("</expression>") != std::string::npos;
        EXPECT_EQ(bench.BuildError("<actions><expression title='e' " + attributes + (closed ? "" : "/>") + "</actions>"),
                  message)
            << attributes;
    }
    // A name inside exprVal is resolved in the load pass, so these builds succeed and the error
    // arrives as an exception from onAllGUILoaded.
    for (const auto& [source, message] : std::vector<std::pair<std::string, std::string>>{
             {"nowhere", "[Expression] Expression nowhere not found"},
             {"notifier", "[Expression] ISmartComponentListener notifier is not an expression"}}) {
        const std::string title = "r_" + source;
        bench.Build("<actions><expression title='" + title + "' type='int' evaluate='v' v='exprVal(" + source +
                    ")'/></actions>");
        EXPECT_EQ(CExceptionMessage([&] { Get(title).onAllGUILoaded(); }), message);
    }
    bench.Shared().mActions.erase("silent");
}

TEST_F(ExpressionTest, MalformedFormulasAreRefusedAtBuildTime)
{
    // One character over the limit: 4097 digits, a formula that would be valid but for its length.
    const std::string tooLong(Expression::kMaxFormulaLength + 1, '1');
    // The syntax is checked while building, unlike an unknown name, which gets through and fails
    // when evaluated. The 300 parentheses balance, so that case tests the nesting limit and not
    // the pairing.
    const std::pair<std::string, std::string> cases[] = {
        {"type='int' evaluate='" + tooLong + "'", "formula longer than 4096 characters"},
        {"type='int' evaluate='(1 + '", "invalid formula"},
        {"type='double' evaluate='" + std::string(300, '(') + "1" + std::string(300, ')') + "'", "nested deeper"},
        {"type='bool' evaluate='1 +* 2'", "invalid formula"},
        {"type='string' evaluate='a ${b'", "Brackets mismatch"},
    };
    // Searches for a fragment, since the full message may contain more. The label is cut to 60
    // characters because one case is over 4000 long.
    for (const auto& [attributes, message] : cases)
        EXPECT_NE(bench.BuildError("<actions><expression title='e' " + attributes + "/></actions>").find(message),
                  std::string::npos)
            << attributes.substr(0, 60);
}

} // namespace
