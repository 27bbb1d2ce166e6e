/*
 * Checks how item_list, item and mapping-table elements become item lists and custom curves.
 * ReadRoot registers named definitions in the reading context, and ReadParam then builds a
 * parameter's list on top of them, so definitions have to be read first. The result is either a
 * list that is already registered or a new one, which the tests tell apart by comparing addresses.
 * Names and processor values are checked separately, since they follow different rules.
 */
#include "ContentLoaderTestSupport.h"
#include "mapping/IPotardMappingCustom.h"
#include "Params/ItemList.h"
#include "Params/ParameterDescriptor.h"
#include "ParamsLogRecorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ContentTest;
using Ondrel::WrapperLib::ItemList;
using Ondrel::WrapperLib::ParameterDescriptor;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

using Names = std::vector<std::string>;
using Values = std::vector<int32_t>;

class ContentLoaderItemListsTest : public testing::Test {
protected:
    // Reads the item_list definitions and mapping tables of a root snippet.
    void ReadRoot(const std::string& body)
    {
        // The snippets are kept in the fixture, so pointers into their XML trees stay valid after
        // the call returns.
        mRoots.push_back(std::make_unique<Snippet>("<rootnode>" + body + "</rootnode>"));
        ContentLoader::ReadItemLists(mRoots.back()->Root(), mContext.info, false);
        ContentLoader::ReadMappingTables(mRoots.back()->Root(), mContext.info);
    }
    // The list of a param element, as the parameter reader builds it.
    ItemList* ReadParam(const std::string& element, bool valuesRequired = true)
    {
        mRoots.push_back(std::make_unique<Snippet>(element));
        return ContentLoader::ReadUnversionnedItemList(mRoots.back()->Root(), mContext.info, "P", valuesRequired);
    }
    // A name that was not registered makes at() throw, which fails the test instead of adding an
    // empty entry.
    ItemList& Named(const std::string& name) { return *mContext.info.mItemLists.at(name); }

    ReadingContext mContext;
    std::vector<std::unique_ptr<Snippet>> mRoots;
};

TEST_F(ContentLoaderItemListsTest, ReferencesShareAndCombinationsCopy)
{
    ReadRoot(R"(<item_list name="Waves"><item text="Sine"/><item text="Saw"/></item_list>
                <item_list name="Alias"><item_list name="Waves"/></item_list>)");
    // A definition that holds nothing but one reference stores the same pointer under a second
    // name, so a change made through either name would show in both.
    EXPECT_EQ(&Named("Alias"), &Named("Waves"));
    // Any other child (even one the list ignores) makes it a copy.
    ItemList* withMapping = ReadParam(R"(<param><item_list name="Waves"/><mapping version="1.0.0"/></param>)");
    EXPECT_NE(withMapping, &Named("Waves"));
    EXPECT_EQ(withMapping->mItemNames, Named("Waves").mItemNames);
    EXPECT_EQ(ReadParam(R"(<param><item_list name="Waves"/></param>)"), &Named("Waves"));

    ItemList* combined = ReadParam(R"(<param><item_list name="Waves"/><item text="Noise"/></param>)");
    ASSERT_NE(combined, &Named("Waves"));
    // The copied items keep 0 and 1 and the added one continues with 2; numbering stays automatic
    // because no item gave a value.
    EXPECT_EQ(combined->mItemNames, (Names{"Sine", "Saw", "Noise"}));
    EXPECT_EQ(combined->mItemValues, (Values{0, 1, 2}));
    EXPECT_TRUE(combined->mAutoValues);
    // The shared list must not grow when a parameter adds an item to its own copy.
    EXPECT_EQ(Named("Waves").mItemNames.size(), 2u);

    ItemList* twice =
        ReadParam(R"(<param><item text="Off"/><item_list name="Waves"/><item_list name="Waves"/></param>)");
    // Repeated references are not merged: Off takes 0, the first copy 1 and 2, the second 3 and 4.
    EXPECT_EQ(twice->mItemValues, (Values{0, 1, 2, 3, 4}));
}

TEST_F(ContentLoaderItemListsTest, ExplicitAndAutomaticValues)
{
    // The recorder has to exist before the read whose message it is to catch.
    ParamsLogRecorder log({"description"});
    ReadRoot(R"(<item_list name="Mixed"><item text="A"/><item text="B" processorvalue="10"/><item text="C"/></item_list>
                <item_list name="Odd"><item text="X" processorvalue="3.0"/><item text="Y" processorvalue="abc"/></item_list>)");
    // An item without a value takes its position in the list, so C gets 2 and not 11. One explicit
    // value is enough to turn mAutoValues off.
    EXPECT_EQ(Named("Mixed").mItemValues, (Values{0, 10, 2}));
    EXPECT_FALSE(Named("Mixed").mAutoValues);
    // A and C both lack a value, yet the list is reported once.
    EXPECT_EQ(log.CountContaining("Node item in Mixed uses item without specifying the value for the processor\nIf"),
              1u);
    // A decimal such as 3.0 is accepted as 3. Text that is no number gives 0 and not the item's
    // position, which would be 1 for Y.
    EXPECT_EQ(Named("Odd").mItemValues, (Values{3, 0}));

    // Even with values required, a list in which no item has one is numbered automatically. The
    // requirement applies once some item gives a value, as the mixed list below shows.
    EXPECT_EQ(ReadParam(R"(<param><item text="A"/><item text="B"/></param>)")->mItemValues, (Values{0, 1}));
    const std::string mixed = R"(<param><item text="A"/><item text="B" processorvalue="10"/><item text="C"/></param>)";
    EXPECT_EQ(ReadParam(mixed, false)->mItemValues, (Values{0, 10, 2}));
    EXPECT_THAT(MessageOf([&] { ReadParam(mixed); }), HasSubstr("Attribute (processorvalue) required not defined"));
}

TEST_F(ContentLoaderItemListsTest, ItemTextsUpTo256Characters)
{
    const std::string longest(256, 'x');
    EXPECT_EQ(ReadParam("<param><item text=\"" + longest + "\"/></param>")->mItemNames[0], longest);
}

TEST_F(ContentLoaderItemListsTest, ConditionalItems)
{
    // A condition holds for 1 and fails for 0. FM sits inside a block that is kept but fails its
    // own condition, so nesting needs both to hold. Values are assigned after the filtering, which
    // is why Saw gets 2 with no gap.
    mContext.info.mArithmeticConstants = {{"HAS_NOISE", 1.0}, {"HAS_FM", 0.0}};
    ItemList* list = ReadParam(R"(<param><item text="Sine"/>
        <if constant="HAS_NOISE"><item text="Noise"/><if constant="HAS_FM"><item text="FM"/></if></if>
        <item text="Saw"/></param>)");
    EXPECT_EQ(list->mItemNames, (Names{"Sine", "Noise", "Saw"}));
    EXPECT_EQ(list->mItemValues, (Values{0, 1, 2}));
}

TEST_F(ContentLoaderItemListsTest, RangeListsAreGeneratedOnceUnderTheirKey)
{
    const std::string voices = R"(<param><item from="1" to="16" text="Voice "/></param>)";
    ItemList* first = ReadParam(voices);
    // The key is built from the bounds and the text, including its trailing blank, so ranges that
    // differ only in their text get lists of their own.
    ASSERT_EQ(first, &Named("__From1_To16_Voice "));
    EXPECT_EQ(first->mItemNames.size(), 16u);
    EXPECT_EQ(first->mItemNames.front(), "Voice 1");
    EXPECT_EQ(first->mItemNames.back(), "Voice 16");
    // Names count from 1 but automatic values count from 0, so the sixteenth item has value 15.
    EXPECT_EQ(first->mItemValues.back(), 15);
    EXPECT_EQ(ReadParam(voices), first);
    // Taken after the first range exists, so the check at the end counts just the lists added by
    // the table of cases.
    const size_t lists = mContext.descriptors.GetItemLists().size();

    struct Case {
        const char* element;
        const char* key;
        Names names;
    };
    // A from above to counts downwards. A fractional step writes both from and step with six
    // decimals in the key, while whole numbers stay short. The step defaults to 1, a count of 2.7
    // is cut to 2, and a count of 0 still registers a list, with no items. Names drop trailing
    // zeros, as in 0, 0.5, 1.
    const Case cases[] = {
        {R"(<item from="16" to="1"/>)",
         "__From16_To1",
         {"16", "15", "14", "13", "12", "11", "10", "9", "8", "7", "6", "5", "4", "3", "2", "1"}},
        {R"(<item from="-1" to="1"/>)", "__From-1_To1", {"-1", "0", "1"}},
        {R"(<item from="0" nb="3" step="0.5"/>)", "__From0.000000_Step0.500000_Nb3", {"0", "0.5", "1"}},
        {R"(<item from="0.5" nb="4" step="0.25"/>)", "__From0.500000_Step0.250000_Nb4", {"0.5", "0.75", "1", "1.25"}},
        {R"(<item from="0" nb="4" step="2"/>)", "__From0_Step2_Nb4", {"0", "2", "4", "6"}},
        {R"(<item from="2" nb="0"/>)", "__From2_Step1_Nb0", {}},
        {R"(<item from="1" nb="2.7" text="T"/>)", "__From1_Step1_Nb2_T", {"T1", "T2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        ItemList* list = ReadParam(std::string("<param>") + c.element + "</param>");
        EXPECT_EQ(list, &Named(c.key));
        EXPECT_EQ(list->mItemNames, c.names);
    }
    // Each case must add exactly one list; two cases sharing a key would leave the total short.
    EXPECT_EQ(mContext.descriptors.GetItemLists().size(), lists + std::size(cases));
}

TEST_F(ContentLoaderItemListsTest, RangesAmongOtherItemsContinueTheValues)
{
    ItemList* list = ReadParam(R"(<param><item text="Off"/><item from="1" to="4" first-processor-value="10"/>
                                  <item text="Last"/></param>)");
    EXPECT_EQ(list->mItemNames, (Names{"Off", "1", "2", "3", "4", "Last"}));
    // The range takes 10 to 13 and Last carries on with 14. This differs from an item that follows
    // a single explicit value, which falls back to its position.
    EXPECT_EQ(list->mItemValues, (Values{0, 10, 11, 12, 13, 14}));
    // A range mixed with other items goes straight into the parameter's list and is not
    // registered, so it cannot be handed to another parameter with these values.
    EXPECT_FALSE(mContext.info.mItemLists.contains("__From1_To4"));

    // A generated range of that key exists now: it is copied with shifted values.
    ReadParam(R"(<param><item from="1" to="4"/></param>)");
    // The registered range holds 0 to 3; behind Off its copy is moved up by one.
    EXPECT_EQ(ReadParam(R"(<param><item text="Off"/><item from="1" to="4"/></param>)")->mItemValues,
              (Values{0, 1, 2, 3, 4}));
}

TEST_F(ContentLoaderItemListsTest, TheRangeKeyLeavesOutTheFirstProcessorValue)
{
    ItemList* first = ReadParam(R"(<param><item from="1" to="3" first-processor-value="5"/></param>)");
    EXPECT_EQ(first->mItemValues, (Values{5, 6, 7}));
    // Both elements give the same key, so the second gets the list already built, with values 5,
    // 6, 7, and its own 20 has no effect.
    EXPECT_EQ(ReadParam(R"(<param><item from="1" to="3" first-processor-value="20"/></param>)"), first);
}

TEST_F(ContentLoaderItemListsTest, VersionedListsKeepEveryVersionInOrder)
{
    ReadRoot(R"(<item_list name="Old"><item text="A"/></item_list><item_list name="New"><item text="B"/></item_list>)");
    // A version may be given as the name of a string constant: V2 stands for 2.0.0 in the last
    // entry.
    mContext.info.mStringConstants = {{"V2", "2.0.0"}};
    const Snippet param(R"(<param><item_list name="Old" version="1.0.0"/><item_list name="Old" version="1.0.0"/>
                                  <item_list name="New" version="V2"/></param>)");
    ASSERT_TRUE(ContentLoader::HasVersionedItemLists(param.Root()));
    ParameterDescriptor descriptor;
    ContentLoader::ReadVersionedItemLists(param.Root(), "P", mContext.info, descriptor);
    // The repeated 1.0.0 entry is kept, so there are three definitions and not two.
    ASSERT_EQ(descriptor.mVersionedDefinitions.size(), 3u);
    EXPECT_EQ(descriptor.mVersionedDefinitions[2].mVersion, VersionNumber(2, 0, 0));
    EXPECT_EQ(descriptor.mVersionedDefinitions[0].mItemList, &Named("Old"));
    // The list of the last entry, here also the newest version, becomes the descriptor's plain
    // list.
    EXPECT_EQ(descriptor.mItemList, &Named("New"));
    EXPECT_FALSE(ContentLoader::HasVersionedItemLists(Snippet(R"(<param><item_list name="Old"/></param>)").Root()));
}

TEST_F(ContentLoaderItemListsTest, MappingTablesBecomeTableCurves)
{
    // Blanks and a tab after the commas and a trailing f on a number are all accepted.
    ReadRoot(
        R"(<mapping-table name="Three" values="0,0.5,1"/><mapping-table name="Spaced" values="0, 0.25f,	1.0"/>)");
    const auto* three = mContext.descriptors.FindCustomMapping("Three");
    ASSERT_NE(three, nullptr);
    EXPECT_FLOAT_EQ(three->GetLastValue(), 1.0f);
    // The position falls halfway between the first two of three evenly spaced entries, 0 and 0.5,
    // so the curve interpolates to 0.25.
    EXPECT_FLOAT_EQ(three->Map(0.25f), 0.25f);
    const auto* spaced = mContext.descriptors.FindCustomMapping("Spaced");
    ASSERT_NE(spaced, nullptr);
    // Position 0.5 is exactly the middle entry, which is 0.25 in this table.
    EXPECT_FLOAT_EQ(spaced->Map(0.5f), 0.25f);
}

} // namespace
