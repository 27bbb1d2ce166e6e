// Role-mapped parameter lists (null owner, repeated and case-differing
// roles, a short id list, the rebinding hook), the tooltip records of a
// bound widget, the copy of a parameter attribute record, and the builder's
// and the base view's default answers.
#include "DeclarativeUI/views/BaseView.h"
#include "DeclarativeUI/views/IViewControlledWithParamList.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "UIBuilderTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace Ondrel::JuceOndrelLib::DeclarativeUI;
using OrvexTest::FakeParameter;
using OrvexTest::FakeParameterTable;
using OrvexTest::MutableXml;

// MapParamsByName gives one slot per role, in role order, each holding the matched id or -1. With
// no owner its messages start with the class name, with an owner they start with the component's
// name.
TEST(ParamRolesTest, MappingByName)
{
    using L = IViewControlledWithParamList;
    const std::vector<std::string> roles{"Data", "Scale"};
    EXPECT_EQ(CExceptionMessage([&] { L::MapParamsByName(nullptr, 3, roles, {}, {}); }),
              "IViewControlledWithParamList : param count and param name incompatible");
    // Role names are compared with case, so "data" does not match the role "Data" and throws
    // instead of being skipped.
    EXPECT_EQ(CExceptionMessage([&] { L::MapParamsByName(nullptr, 2, roles, {4}, {"data"}); }),
              "IViewControlledWithParamList : unsupported parameter data");
    // When a role is named twice the later id wins: "Scale" first takes 4, then 9, while "Data"
    // was never named and stays -1.
    EXPECT_EQ(L::MapParamsByName(nullptr, 2, roles, {4, 9}, {"Scale", "Scale"}), (std::vector<int>{-1, 9}));
    EXPECT_EQ(L::MapParamsByName(nullptr, 2, roles, {}, {}), (std::vector<int>{-1, -1}));
    SmartComponent owner("roll");
    EXPECT_EQ(CExceptionMessage([&] { L::MapParamsByName(&owner, 2, roles, {4}, {"Data", "Scale"}); }),
              "roll : param count and param name incompatible");

    class Widget : public SmartComponent, public IViewControlledWithParamList {
    public:
        explicit Widget(const ParamAttributesWithExpectedNames& attributes)
            : SmartComponent("w"), IViewControlledWithParamList(attributes, this)
        {
        }
        void UpdateViewFromModel(ParamId) override {}
    };
    FakeParameterTable table;
    table.mParameters = {FakeParameter{"A"}, FakeParameter{"B"}};
    // The given names are a subset of the roles: "Data" takes id 1 and "Scale" starts without a
    // parameter.
    Widget widget({roles, {"Data"}, {1}, &table});
    // There are two roles, so the indexes 2 and -1 lie outside the list and must leave mParamIds
    // as it was. Index 1 then fills the "Scale" slot with id 0.
    widget.OnParamIdChanged(2, 0);
    widget.OnParamIdChanged(-1, 0);
    EXPECT_EQ(widget.mParamIds, (std::vector<ParamId>{1, kNoParamId}));
    widget.OnParamIdChanged(1, 0);
    EXPECT_EQ(widget.mParamIds, (std::vector<ParamId>{1, 0}));
}

class Bound : public SmartComponent, public IViewControlled {
public:
    // SmartComponent is the first base, so it is already constructed when IViewControlled receives
    // this as its owner.
    Bound(IParameterControllerGenerator* generator, const std::vector<ParamId>& ids)
        : SmartComponent("k"), IViewControlled(generator, ids, this)
    {
    }
    void UpdateViewFromModel(ParamId) override {}
};

TEST(ParamRecordsTest, ValueAndDescriptionRecords)
{
    FakeParameterTable table;
    FakeParameter cutoff{"Cutoff"};
    cutoff.value = 0.5f;
    cutoff.valueText = "440 Hz";
    cutoff.description = "The filter's cutoff";
    table.mParameters = {cutoff};
    SShared shared;
    shared.mGenerator = &table;
    shared.mParamIdResolver = [&table](const std::string&, const std::string& name, bool&) { return table.Find(name); };
    ParametersAttributes::SParameterAttribute list;
    list.paramIds = {0};

    Bound plain(&table, {0});
    // Two stale records go in and one must come out, which shows that the call replaces the
    // contents of the vector and does not append.
    std::vector<ParamDisplayInfo> infos{{}, {}};
    plain.GetParamDisplayInfos(infos);
    ASSERT_EQ(infos.size(), 1u);
    // The text is the raw value 0.5 printed with six decimals, not the parameter's own "440 Hz".
    EXPECT_EQ(infos[0].valueString, "0.500000");
    EXPECT_EQ(infos[0].name, "Cutoff");
    EXPECT_EQ(infos[0].paramName, "Cutoff");
    EXPECT_EQ(infos[0].paramId, 0u);
    EXPECT_EQ(infos[0].flag, 0);

    MutableXml xml("<knob param-tooltip-name='Brightness' param-tooltip-color='ff102030'/>");
    Bound named(&table, {0});
    // The tooltip attributes of the element are read here. From then on the record's name is the
    // title "Brightness", no longer the parameter's name "Cutoff".
    named.InitParameterControllers(xml.Root(), "k", shared, list, false);
    named.GetParamDisplayInfos(infos);
    EXPECT_EQ(infos[0].name, "Brightness");
    EXPECT_EQ(infos[0].colour, 0xff102030u);
    // The vector still holds the value record from the call above, so the empty valueString and
    // paramName checked below prove that the old fields do not leak through.
    named.GetParamDescriptionInfos(infos);
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].name, "Brightness");
    EXPECT_EQ(infos[0].text, "The filter's cutoff");
    EXPECT_EQ(infos[0].colour, ParamDisplayInfo{}.colour) << "the default tooltip colour, not the widget's";
    EXPECT_EQ(infos[0].valueString, "");
    EXPECT_EQ(infos[0].paramName, "");
}

TEST(ParamRecordsTest, AttributeRecordCopyAndBuilderDefaults)
{
    FakeParameterTable table;
    ParametersAttributes::SParameterAttribute record;
    record.paramIds = {7, 3, 9};
    record.paramNames = {"a", "b", "c"};
    record.generator = &table;
    const ParametersAttributes::SParameterAttribute copy = record;
    // The source is changed after the copy was taken. The copy keeps its own id and name lists,
    // while the generator is a plain pointer and stays the same address in both.
    record.paramIds[0] = 1;
    record.paramNames[0] = "z";
    EXPECT_EQ(copy.paramIds, (std::vector<ParamId>{7, 3, 9}));
    EXPECT_EQ(copy.paramNames, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(copy.generator, &table);

    OrvexTest::FakeBuilder fake;
    UIBuilder& builder = fake;
    EXPECT_EQ(builder.CreateCustomComponent(nullptr, "x"), nullptr);
    bool flag = false;
    // The default answer is id 0 together with the flag raised, so a caller can see more than the
    // number.
    EXPECT_EQ(builder.GetDefaultParamId("c", "p", flag), 0u);
    EXPECT_TRUE(flag);
    bool internal = false;
    // The qualified call skips any override in the fake and reaches the base version, which reads
    // the name as a number: "12" gives 12, and text without a number throws.
    EXPECT_EQ(builder.UIBuilder::GetParamIdFromName("c", "12", internal), 12);
    EXPECT_THROW(builder.UIBuilder::GetParamIdFromName("c", "abc", internal), std::invalid_argument);

    BaseView view(nullptr, nullptr, true);
    EXPECT_TRUE(view.IsShownOnScreen());
}

} // namespace
