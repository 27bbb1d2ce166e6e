// The discrete converters: a table read from XML turns an index (from a
// signal, a parameter's item or a constant) into a typed signal.
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalValue.h"
#include "MutableXml.h"
#include "UIBuilderTestSupport.h"
#include "actions/params/DiscreteConstantConverter.h"
#include "actions/params/DiscreteParamConverter.h"
#include "actions/params/DiscreteSignalConverter.h"

#include <boost/signals2.hpp>
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace DUI = Ondrel::JuceOndrelLib::DeclarativeUI;
using DUI::DiscreteConstantConverter;
using DUI::DiscreteParamConverter;
using DUI::DiscreteSignalConverter;
using OrvexTest::FakeController;
using OrvexTest::FakeParameter;
using OrvexTest::MutableXml;

// Builds converters from XML and records what their signals send, as "Name(a,b)".
class ConverterBench {
public:
    // mShared points into this object and the resolver captures this, so a bench has to stay where
    // it was built. The parameters differ in their number of items: 3, 4, 5, 1, and none for
    // Level, which is therefore refused as not discrete.
    ConverterBench()
    {
        mTable.mParameters = {FakeParameter{"ABC", {"A", "B", "C"}}, FakeParameter{"Four", {"0", "1", "2", "3"}},
                              FakeParameter{"Five", {"a", "b", "c", "d", "e"}}, FakeParameter{"One", {"x"}},
                              FakeParameter{"Level"}};
        mShared.mGenerator = &mTable;
        mShared.mParamIdResolver = [this](const std::string&, const std::string& name, bool&) {
            return mTable.Find(name);
        };
    }
    template <class Converter = DiscreteSignalConverter>
    Converter& Make(const std::string& xml)
    {
        // A list keeps earlier documents at their addresses as new ones are added. The new
        // converter is built before the old one is dropped, so a Create that throws leaves the old
        // one in place; after a success, references from earlier calls are dead.
        mXml.emplace_back(xml);
        mConverter.reset(Converter::Create(mXml.back().Root(), "c", mShared));
        return static_cast<Converter&>(*mConverter);
    }
    template <class Converter = DiscreteSignalConverter>
    std::string Error(const std::string& xml)
    {
        return CExceptionMessage([&] { Make<Converter>(xml); });
    }
    template <typename... Args>
    void Record(DUI::Signals& owner, const std::string& name)
    {
        DUI::SignalInfo info;
        ASSERT_TRUE(owner.GetSignal(name, info)) << name;
        // The argument types have to be exactly those of the signal, const reference included,
        // because the cast names the complete boost signal type.
        auto* signal = DUI::SignalValueCast<boost::signals2::signal<void(Args...)>*>(info.value);
        mConnections.emplace_back(signal->connect([this, name](Args... arguments) {
            std::ostringstream call;
            call << name << "(";
            const char* separator = "";
            ((call << separator << arguments, separator = ","), ...);
            mCalls.push_back(call.str() + ")");
        }));
    }
    void CallSlot(const std::string& name, int value)
    {
        DUI::SignalInfo slot;
        // Looks in the converter made last. A failed ASSERT leaves just this helper, so the test
        // itself goes on.
        ASSERT_TRUE(mConverter->GetSlot(name, slot)) << name;
        (*slot.value.Get<std::function<void(int)>>())(value);
    }
    void CallSlot(const std::string& name)
    {
        DUI::SignalInfo slot;
        ASSERT_TRUE(mConverter->GetSlot(name, slot)) << name;
        (*slot.value.Get<std::function<void()>>())();
    }
    std::vector<std::string> Take() { return std::exchange(mCalls, {}); }
    void HostSets(DiscreteParamConverter& converter, float value)
    {
        // The value is put into the fake controller first and the update is called by hand after
        // it, so that the update finds the new value in the model.
        dynamic_cast<FakeController&>(converter.GetParameterController(DUI::kNoParamId)).SetValueFromHost(value);
        converter.UpdateViewFromModel(DUI::kNoParamId);
    }

    OrvexTest::FakeParameterTable mTable;
    DUI::SShared mShared;
    std::list<MutableXml> mXml;
    std::unique_ptr<DiscreteSignalConverter> mConverter;
    std::vector<std::string> mCalls;
    // Declared last and so destroyed first: the connections are cut while the converter and
    // mCalls, which the recording lambdas write to, still exist.
    std::vector<boost::signals2::scoped_connection> mConnections;
};

using Strings = std::vector<std::string>;

TEST(DiscreteSignalConverter, IntRowsGapsAndDisabling)
{
    ConverterBench bench;
    auto& converter = bench.Make("<discrete_signal_converter type='int'><child int='10'/><child ignore='1'/>"
                                 "<child int='30' ignore='0'/><other int='99'/></discrete_signal_converter>");
    // The ignored child keeps its place as a row without a value, so 30 stays at index 2; the
    // element named other is no row.
    ASSERT_EQ(converter.GetRows().size(), 3u);
    bench.Record<int>(converter, "IntChanged");
    // Indexes 0 and 2 send; 1 is the gap, and 3 and -1 lie outside the table, which is passed over
    // without an error.
    for (const int index : {0, 1, 2, 3, -1})
        converter.Convert(index);
    EXPECT_EQ(bench.Take(), (Strings{"IntChanged(10)", "IntChanged(30)"}));
    bench.CallSlot("SetDisabled", 1);
    converter.Convert(0);
    EXPECT_TRUE(bench.Take().empty());
    // Both 0 and -1 enable the converter again, so the slot's value isn't read as zero against
    // non-zero: a negative number doesn't disable.
    for (const int enable : {0, -1}) {
        bench.CallSlot("SetDisabled", 1);
        bench.CallSlot("SetDisabled", enable);
        converter.Convert(2);
        EXPECT_EQ(bench.Take(), Strings{"IntChanged(30)"}) << enable;
    }
    bench.CallSlot("ConvertVoid");
    EXPECT_EQ(bench.Take(), (Strings{"IntChanged(10)", "IntChanged(30)"}));
    // "ChangeChildValue": the value first, the row second; a row outside the table is ignored.
    DUI::SignalInfo slot;
    ASSERT_TRUE(converter.GetSlot("ChangeChildValue", slot));
    (*slot.value.Get<std::function<void(int, int)>>())(77, 0);
    (*slot.value.Get<std::function<void(int, int)>>())(5, 9);
    converter.Convert(0);
    EXPECT_EQ(bench.Take(), Strings{"IntChanged(77)"});
}

TEST(DiscreteSignalConverter, EveryTypeSendsItsSignal)
{
    struct Case {
        std::string type;
        std::string child;
        std::string signal;
        std::string sent;
    };
    // Numbers may be written as a formula, so 2*3 sends 6. A colour goes out as eight hex digits
    // with alpha first: the name red becomes FFFF0000, with full alpha filled in.
    const Case cases[] = {
        {"string", "string='Saw'", "StringChanged", "StringChanged(Saw)"},
        {"color", "color='red'", "ColorChanged", "ColorChanged(FFFF0000)"},
        {"color", "color='#80112233'", "ColorChanged", "ColorChanged(80112233)"},
        {"int", "int='2*3'", "IntChanged", "IntChanged(6)"},
        {"double", "double='0.25'", "DoubleChanged", "DoubleChanged(0.25)"},
        {"string_int", "string='a' int='4'", "StringIntChanged", "StringIntChanged(a,4)"},
        {"int_int", "int1='1' int2='2'", "IntIntChanged", "IntIntChanged(1,2)"},
        {"int_int_int", "int1='1' int2='2' int3='3'", "IntIntIntChanged", "IntIntIntChanged(1,2,3)"},
        {"double_double", "double1='0.5' double2='1.5'", "DoubleDoubleChanged", "DoubleDoubleChanged(0.5,1.5)"},
    };
    for (const Case& c : cases) {
        ConverterBench bench;
        auto& converter =
            bench.Make("<discrete_signal_converter type='" + c.type + "'><child " + c.child + "/></discrete_signal_converter>");
        EXPECT_EQ(DiscreteSignalConverter::GetSignalName(converter.GetType()), c.signal);
        // The argument types are template parameters and can't come from the table at run time, so
        // the name picks the call. Colour and string share the last branch because both signals
        // carry a text.
        if (c.signal == "IntChanged")
            bench.Record<int>(converter, c.signal);
        else if (c.signal == "DoubleChanged")
            bench.Record<double>(converter, c.signal);
        else if (c.signal == "StringIntChanged")
            bench.Record<const std::string&, int>(converter, c.signal);
        else if (c.signal == "IntIntChanged")
            bench.Record<int, int>(converter, c.signal);
        else if (c.signal == "IntIntIntChanged")
            bench.Record<int, int, int>(converter, c.signal);
        else if (c.signal == "DoubleDoubleChanged")
            bench.Record<double, double>(converter, c.signal);
        else
            bench.Record<const std::string&>(converter, c.signal);
        converter.Convert(0);
        EXPECT_EQ(bench.Take(), Strings{c.sent}) << c.type;
    }

    // A gradient is kept in the gradient reader's own text form.
    ConverterBench bench;
    auto& gradient = bench.Make("<discrete_signal_converter type='gradient'><child gradient='0,red;1,blue'/>"
                                "<child gradient=''/></discrete_signal_converter>");
    EXPECT_NE(gradient.GetRows()[0].textValue.find("FFFF0000"), std::string::npos);
    EXPECT_NE(gradient.GetRows()[0].textValue.find("FF0000FF"), std::string::npos);
    EXPECT_EQ(gradient.GetRows()[1].textValue, "");
}

TEST(DiscreteSignalConverter, StringTableAndColourRows)
{
    ConverterBench bench;
    // No rows: the index itself as text, disabled or not; "ConvertVoid" has no row to send.
    auto& empty = bench.Make("<discrete_signal_converter type='string'/>");
    bench.Record<const std::string&>(empty, "StringChanged");
    // Another type's signal may be asked for; it is never sent.
    bench.Record<int>(empty, "IntChanged");
    // Without rows no range applies, so 5 and even -1 go out as text, the latter although the
    // converter is disabled by then.
    empty.Convert(5);
    bench.CallSlot("SetDisabled", 1);
    empty.Convert(-1);
    bench.CallSlot("ConvertVoid");
    EXPECT_EQ(bench.Take(), (Strings{"StringChanged(5)", "StringChanged(-1)"}));
    DUI::SignalInfo none;
    EXPECT_FALSE(empty.GetSignal("NoSuchSignal", none));

    auto& colours = bench.Make("<discrete_signal_converter type='color'><child color='red'/></discrete_signal_converter>");
    bench.Record<const std::string&>(colours, "ColorChanged");
    DUI::SignalInfo slot;
    // For a colour table the value is a text. It is stored without being parsed, so blue stays
    // blue, whereas a colour name read from the XML is turned into hex digits.
    ASSERT_TRUE(colours.GetSlot("ChangeChildValue", slot));
    (*slot.value.Get<std::function<void(const std::string&, int)>>())("blue", 0);
    colours.Convert(0);
    EXPECT_EQ(bench.Take(), Strings{"ColorChanged(blue)"}) << "a changed row is sent as given";

    auto& doubles = bench.Make("<discrete_signal_converter type='double'><child double='1'/></discrete_signal_converter>");
    // A double table doesn't offer this slot, so the lookup itself gives false.
    EXPECT_FALSE(doubles.GetSlot("ChangeChildValue", slot));
}

TEST(DiscreteSignalConverter, TableErrors)
{
    // The messages are fragments to be found in the error text. Int with a capital fails because
    // type names are matched by exact case, and 2147483648 is one more than the largest 32-bit
    // int.
    const std::pair<std::string, std::string> cases[] = {
        {"<discrete_signal_converter/>", "Attribute (type) required not defined"},
        {"<discrete_signal_converter type='float'/>", "[discrete_signal_converter] Unknown type float"},
        {"<discrete_param_converter type='Int'/>", "[discrete_param_converter] Unknown type Int"},
        {"<discrete_signal_converter type='int'><child ignore='true' int='1'/></discrete_signal_converter>",
         "[discrete_signal_converter] ignored child can't have a value.c"},
        {"<discrete_signal_converter type='int'><child/></discrete_signal_converter>",
         "Attribute (int) required not defined"},
        {"<discrete_signal_converter type='int'><child int='2147483648'/></discrete_signal_converter>",
         "attribute int too big"},
        {"<discrete_signal_converter type='int'><child ignore='maybe'/></discrete_signal_converter>", "ignore"},
    };
    for (const auto& [xml, message] : cases) {
        ConverterBench bench;
        // Stays empty if nothing is thrown, and then no fragment is found in it, so a missing
        // error fails the case too.
        std::string error;
        try {
            DiscreteSignalConverter::EType type;
            std::vector<DiscreteSignalConverter::SChildInfo> rows;
            MutableXml node(xml);
            // Reads the table without building a converter, so the discrete_param_converter root
            // works here with no param attribute: its name just goes into the message.
            DiscreteSignalConverter::GetTypeAndChildrenInfo(node.Root(), "c", bench.mShared, type, rows);
        } catch (const Ondrel::CException& e) {
            error = e.what();
        }
        EXPECT_NE(error.find(message), std::string::npos) << xml << " gave: " << error;
    }
}

// A source with a signal without arguments.
class Ticker : public DUI::Signals {
public:
    // The member is built before this body runs, so the registered address is that of a finished
    // signal. It points into this object, which must therefore stay in place while connected.
    Ticker() { RegisterSignal("Tick", DUI::e_void_void, &tick); }
    DUI::NamedSignal<void()> tick;
};

TEST(DiscreteSignalConverter, AVoidInputConvertsEveryRow)
{
    ConverterBench bench;
    auto& converter = bench.Make("<discrete_signal_converter type='int'><child int='1'/><child int='2'/>"
                                 "<child int='3'/></discrete_signal_converter>");
    bench.Record<int>(converter, "IntChanged");
    Ticker ticker;
    // An input without arguments brings no index, so a tick does what the ConvertVoid slot does
    // and sends the rows in order.
    ASSERT_TRUE(converter.ConnectInput(&ticker, "Tick"));
    ticker.tick();
    EXPECT_EQ(bench.Take(), (Strings{"IntChanged(1)", "IntChanged(2)", "IntChanged(3)"}));
}

TEST(DiscreteParamConverter, FollowsTheParameterItem)
{
    ConverterBench bench;
    auto& names = bench.Make<DiscreteParamConverter>("<discrete_param_converter param='ABC' type='string'/>");
    // No children are given, so the rows come from the parameter's items: A, B and C.
    ASSERT_EQ(names.GetRows().size(), 3u);
    bench.Record<const std::string&>(names, "StringChanged");
    // 0.5 of three items is 1.5, rounded down to item 1, which is B. The end of the build sends
    // the current item once more, even though nothing changed.
    bench.HostSets(names, 0.5f);
    names.onAllGUILoaded();
    EXPECT_EQ(bench.Take(), (Strings{"StringChanged(B)", "StringChanged(B)"}));

    auto& indexes = bench.Make<DiscreteParamConverter>("<discrete_param_converter param='Four' type='int'/>");
    bench.Record<int>(indexes, "IntChanged");
    // The expected indexes fit the value times four, rounded down and held at the last item: 0.74
    // gives 2.96 and so 2, 0.75 gives 3, and 1.0 gives 4, which is held at 3.
    for (const float value : {0.0f, 0.74f, 0.75f, 1.0f})
        bench.HostSets(indexes, value);
    EXPECT_EQ(bench.Take(), (Strings{"IntChanged(0)", "IntChanged(2)", "IntChanged(3)", "IntChanged(3)"}));

    // Off: neither changes nor the end of the build send; the slot still does.
    auto& quiet = bench.Make<DiscreteParamConverter>(
        "<discrete_param_converter param='ABC' type='string' signal_on_param_changed='false'/>");
    bench.Record<const std::string&>(quiet, "StringChanged");
    bench.HostSets(quiet, 1.0f);
    quiet.onAllGUILoaded();
    EXPECT_TRUE(bench.Take().empty());
    bench.CallSlot("ConvertAndSignalParam");
    EXPECT_EQ(bench.Take(), Strings{"StringChanged(C)"});
}

TEST(DiscreteParamConverter, SetParamValueWritesTheItem)
{
    ConverterBench bench;
    auto& calls = bench.mTable.mCalls;
    bench.Make<DiscreteParamConverter>("<discrete_param_converter param='Five' type='int'/>");
    // Five items lie at index / 4, so 2 writes 0.5 and 4 writes 1.0. The indexes 5 and -1 are no
    // items and write nothing, which leaves two writes.
    bench.CallSlot("SetParamValue", 2);
    bench.CallSlot("SetParamValue", 5);
    bench.CallSlot("SetParamValue", -1);
    bench.CallSlot("SetParamValue_4");
    ASSERT_EQ(calls.values.size(), 2u);
    EXPECT_FLOAT_EQ(calls.values[0].value, 0.5f);
    EXPECT_TRUE(calls.values[0].notify);
    EXPECT_FLOAT_EQ(calls.values[1].value, 1.0f);
    DUI::SignalInfo none;
    // The index is part of this slot's name, so one outside the items shows at the lookup and not
    // at the call.
    EXPECT_FALSE(bench.mConverter->GetSlot("SetParamValue_5", none));

    calls.values.clear();
    bench.Make<DiscreteParamConverter>("<discrete_param_converter param='One' type='int'/>");
    // With a single item the divisor, the number of items less one, would be 0; the value written
    // has to be a plain 0 and not the result of that division.
    bench.CallSlot("SetParamValue", 0);
    ASSERT_EQ(calls.values.size(), 1u);
    EXPECT_FLOAT_EQ(calls.values[0].value, 0.0f);
}

TEST(DiscreteParamConverter, ParameterChecks)
{
    ConverterBench bench;
    // A table given as children needs as many rows as the parameter has items; here 3 rows stand
    // against 4 items.
    EXPECT_NE(bench.Error<DiscreteParamConverter>("<discrete_param_converter param='Four' type='color'><child color='red'/>"
                          "<child color='red'/><child color='red'/></discrete_param_converter>")
                  .find("have 4 discrete values but this not match to the component nb values (3)"),
              std::string::npos);
    EXPECT_NE(bench.Error<DiscreteParamConverter>("<discrete_param_converter param='Level' type='int'/>").find("should be discrete but isn't"),
              std::string::npos);
}

// The whole messages: an unknown type names the converter's tag; a table that
// does not fit the parameter names it and, for an action, no owning component.
TEST(DiscreteParamConverter, WholeBuildMessages)
{
    ConverterBench bench;
    // The resolver searches the table when a converter is built, so a parameter added after the
    // bench's constructor is still found.
    bench.mTable.mParameters.push_back(FakeParameter{"Mode", {"a", "b", "c", "d"}});
    EXPECT_EQ(bench.Error("<discrete_signal_converter type='foo'/>"), "[discrete_signal_converter] Unknown type foo");
    EXPECT_EQ(bench.Error<DiscreteParamConverter>("<discrete_param_converter param='Mode' type='foo'/>"),
              "[discrete_param_converter] Unknown type foo");
    EXPECT_EQ(bench.Error<DiscreteParamConverter>("<discrete_param_converter param='Mode' type='color'><child color='red'/>"
                                                  "<child color='red'/><child color='red'/></discrete_param_converter>"),
              "IViewControlled - The parameter Mode(attached to None) have 4 discrete values but this not match to the "
              "component nb values (3)");
}

TEST(DiscreteConstantConverter, SendsItsRowOnceConnected)
{
    ConverterBench bench;
    // Constant 0 on a string converter without rows: the text "0".
    auto& zero = bench.Make<DiscreteConstantConverter>("<discrete_constant_converter type='string' constant='0'/>");
    bench.Record<const std::string&>(zero, "StringChanged");
    // The row goes out during ConnectOutput, even when that returns false, so the recording has to
    // be in place before the call.
    EXPECT_FALSE(zero.ConnectOutput(nullptr, "L")) << "nothing to connect to, but the row is still sent";
    EXPECT_EQ(bench.Take(), Strings{"StringChanged(0)"});

    // A constant equal to the number of rows is accepted and sends nothing.
    auto& past = bench.Make<DiscreteConstantConverter>(
        "<discrete_constant_converter type='int' constant='1'><child int='4'/></discrete_constant_converter>");
    bench.Record<int>(past, "IntChanged");
    // The check allows a constant up to the number of rows, one past the last index: with one row,
    // 1 is accepted and finds no row to send, while 2 is refused below as too big.
    past.ConnectOutput(nullptr, "L");
    EXPECT_TRUE(bench.Take().empty());

    EXPECT_EQ(bench.Error<DiscreteConstantConverter>("<discrete_constant_converter type='int' constant='-1'/>"),
              "c: attribute constant must be positive.");
    EXPECT_NE(bench.Error<DiscreteConstantConverter>("<discrete_constant_converter type='int' constant='2'><child int='4'/>"
                          "</discrete_constant_converter>")
                  .find("attribute constant too big"),
              std::string::npos);
    EXPECT_EQ(bench.Error<DiscreteConstantConverter>("<discrete_constant_converter type='int'/>"), "Attribute (constant) required not defined");
}

} // namespace
