/*
 * Checks how mapping attributes and elements become a parameter's curve, range, default value and
 * mapping role. Read turns one element into an optional mapping by way of the reading context,
 * which supplies the constants, the registered tables and the loader that creates curves by name.
 * Defaults depend on the mapping, so a descriptor must have its mapping before a default is
 * applied. The role tests also rely on the parameter's name, from which index placeholders are
 * filled in.
 */
#include "ContentLoaderTestSupport.h"
#include "mapping/ExponentialPotardMapping.h"
#include "mapping/IPotardMappingCustom.h"
#include "Params/ParamFlags.h"
#include "Params/ParameterDescriptor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace ContentTest;
using Ondrel::MappingTools::PotardMappingVariant;
using Ondrel::WrapperLib::ParameterDescriptor;
namespace MappingFlags = Ondrel::WrapperLib::MappingFlags;
using testing::HasSubstr;

namespace {

class ContentLoaderMappingTest : public testing::Test {
protected:
    std::optional<PotardMappingVariant> Read(const std::string& element)
    {
        // The snippet is destroyed on return, so the mapping handed back must not depend on the
        // XML text.
        const Snippet snippet(element);
        return ContentLoader::ReadMappingAttributes(snippet.Root(), "P", mContext.info);
    }

    ReadingContext mContext;
};

TEST_F(ContentLoaderMappingTest, CurvesByNameWithTheirRange)
{
    const auto exponential = Read(R"(<param mapping="Exp" mapping-min="20" mapping-max="20000"/>)");
    ASSERT_TRUE(exponential);
    // The cast gives null unless the curve really has this type, so the check covers the class and
    // not just the range.
    EXPECT_NE(dynamic_cast<const Ondrel::MappingTools::ExponentialPotardMapping*>(&exponential->Mapping()), nullptr);
    EXPECT_FLOAT_EQ(exponential->GetMin(), 20.0f);
    EXPECT_FLOAT_EQ(exponential->GetMax(), 20000.0f);
    // A precision of -1 means that none was given.
    EXPECT_EQ(exponential->GetPrecision(), -1);
    EXPECT_FALSE(exponential->IsFlipped());
    EXPECT_FALSE(exponential->IsCustom());

    mContext.info.mArithmeticConstants = {{"MAX", 12.5}};
    const auto linear = Read(R"(<param mapping-min="0" mapping-max="${MAX}"/>)");
    ASSERT_TRUE(linear);
    // A range without a curve name is enough for a mapping, which is then held as alternative 1.
    // Its maximum comes from the constant written as ${MAX}.
    EXPECT_EQ(linear->Alternative(), 1);
    EXPECT_FLOAT_EQ(linear->GetMax(), 12.5f);

    // Precision and direction only refine a mapping; without a curve, range or table there is no
    // result.
    EXPECT_FALSE(Read(R"(<param mapping-precision="2" mapping-flipped="1" name="x"/>)"));
}

TEST_F(ContentLoaderMappingTest, PrecisionAndDirection)
{
    struct Case {
        const char* attributes;
        int precision;
        int fineTune;
    };
    // The fine-tune precision falls back to the normal one when it is missing or negative, so 2
    // with -1 gives 2. Without a normal precision it is ignored, and both read as -1.
    const Case cases[] = {
        {R"(mapping-precision="2")", 2, 2},
        {R"(mapping-precision="2" mapping-precision-finetune="3")", 2, 3},
        {R"(mapping-precision="2" mapping-precision-finetune="-1")", 2, 2},
        {R"(mapping-precision-finetune="3")", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        const auto mapping = Read(std::string(R"(<param mapping-min="0" mapping-max="1" mapping-flipped="true" )") +
                                  c.attributes + "/>");
        ASSERT_TRUE(mapping);
        EXPECT_EQ(mapping->GetPrecision(), c.precision);
        EXPECT_EQ(mapping->GetFineTunePrecision(), c.fineTune);
        EXPECT_TRUE(mapping->IsFlipped());
    }
}

TEST_F(ContentLoaderMappingTest, TableMappingsReferTheRegisteredTable)
{
    const Snippet root(R"(<rootnode><mapping-table name="T" values="20, 200, 2000"/></rootnode>)");
    // The table has to be registered before a parameter refers to it by name.
    ContentLoader::ReadMappingTables(root.Root(), mContext.info);
    const auto mapping = Read(R"(<param mapping-table="T" mapping-precision="1"/>)");
    ASSERT_TRUE(mapping);
    // Equal addresses show that the mapping refers to the registered table instead of copying it,
    // so the table must live at least as long as the mapping.
    EXPECT_EQ(&mapping->Mapping(), mContext.descriptors.FindCustomMapping("T"));
    EXPECT_TRUE(mapping->IsCustom());
    // With a table, the range comes from its first and last values, 20 and 2000, and not from
    // attributes.
    EXPECT_FLOAT_EQ(mapping->GetMin(), 20.0f);
    EXPECT_FLOAT_EQ(mapping->GetMax(), 2000.0f);
    EXPECT_EQ(mapping->GetPrecision(), 1);
}

TEST_F(ContentLoaderMappingTest, TheLoaderBuildsTheCurves)
{
    // Records the requested name and answers with a different curve, so the test can tell that
    // creation goes through the virtual method of the loader set in the context.
    class LoaderWithOwnCurves : public ContentLoader {
    public:
        LoaderWithOwnCurves() : ContentLoader(99, false, {}) {}
        PotardMappingVariant CreatePotardMapping(const std::string& name) override
        {
            mAsked = name;
            return ContentLoader::CreatePotardMapping("Exp");
        }
        std::string mAsked;
    } loader;
    // The loader lives on the stack of this test, so the pointer is good only for reads made
    // within it.
    mContext.info.mLoader = &loader;
    const auto mapping = Read(R"(<param mapping="Mine" mapping-min="1" mapping-max="2"/>)");
    EXPECT_EQ(loader.mAsked, "Mine");
    EXPECT_NE(dynamic_cast<const Ondrel::MappingTools::ExponentialPotardMapping*>(&mapping->Mapping()), nullptr);
}

TEST_F(ContentLoaderMappingTest, DefaultsInTheParametersUnits)
{
    struct Case {
        const char* mapping;
        const char* value;
        float expected;
    };
    // Defaults are given in the parameter's units and stored between 0 and 1. On 0 to 2000, 500 is
    // 0.25 and becomes 0.75 when flipped, while 5000 is clamped to 1. A reversed range works
    // without flipping: (500 - 2000) / (0 - 2000) = 0.75. Equal bounds give 0 instead of a
    // division by zero.
    const Case cases[] = {
        {R"(mapping-min="0" mapping-max="2000")", "1000", 0.5f},
        {R"(mapping-min="0" mapping-max="2000" mapping-flipped="1")", "1000", 0.5f},
        {R"(mapping-min="0" mapping-max="2000" mapping-flipped="1")", "500", 0.75f},
        {R"(mapping-min="0" mapping-max="2000")", "5000", 1.0f},
        {R"(mapping-min="2000" mapping-max="0")", "500", 0.75f},
        {R"(mapping-min="3" mapping-max="3")", "7", 0.0f},
        {R"(mapping="Exp" mapping-min="20" mapping-max="20000")", "20000", 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mapping) + " " + c.value);
        ParameterDescriptor descriptor;
        // The optional is dereferenced unchecked, so every case must contain a range. The mapping
        // has to be set here because the next call converts the value with it.
        descriptor.mMapping = *Read(std::string("<param ") + c.mapping + "/>");
        ContentLoader::ApplyMappedDefaultValue(c.value, descriptor);
        EXPECT_FLOAT_EQ(descriptor.mDefaultValue.GetFloat(), c.expected);
        // The reset value follows the default, so resetting the parameter returns to the same
        // position.
        EXPECT_FLOAT_EQ(descriptor.mResetValueNorm, c.expected);
    }
}

TEST_F(ContentLoaderMappingTest, VersionedMappingsKeepTheNewestAsTheMapping)
{
    const Snippet param(R"(<param><mapping version="1.0.0" mapping-min="0" mapping-max="10"/>
                                   <mapping version="2.0.0" mapping-min="0" mapping-max="20"/></param>)");
    ParameterDescriptor descriptor;
    ContentLoader::ReadVersionedMappings(param.Root(), "P", false, mContext.info, descriptor);
    ASSERT_EQ(descriptor.mVersionedDefinitions.size(), 2u);
    // An entry made from a mapping element carries no item list, so code that walks the versions
    // has to expect null here.
    EXPECT_EQ(descriptor.mVersionedDefinitions[0].mItemList, nullptr);
    EXPECT_FLOAT_EQ(descriptor.mVersionedDefinitions[0].mMapping.GetMax(), 10.0f);
    // The 2.0.0 mapping is also stored as the descriptor's plain one, while the 1.0.0 range up to
    // 10 stays available in its entry.
    EXPECT_FLOAT_EQ(descriptor.mMapping.GetMax(), 20.0f);

    ParameterDescriptor untouched;
    // An element without mapping children adds no versions.
    ContentLoader::ReadVersionedMappings(Snippet("<param/>").Root(), "P", true, mContext.info, untouched);
    EXPECT_TRUE(untouched.mVersionedDefinitions.empty());
}

TEST_F(ContentLoaderMappingTest, MappingRoles)
{
    const Snippet source(
        R"(<param mappable="0" mapping_param="Macro IDX_Voice" nb_mapping="2 * 2" mapped_slot="IDX_Voice"/>)");
    ParameterDescriptor descriptor;
    // IDX_Voice is replaced by the number that follows Voice in the parameter's name, so
    // Voice3_Cutoff turns "Macro IDX_Voice" into "Macro 3" and the slot into 3. The count is an
    // expression: 2 * 2 gives 4.
    ContentLoader::ReadMappingRoles(source.Root(), "Voice3_Cutoff", mContext.info, descriptor);
    EXPECT_EQ(descriptor.mMappingFlags, MappingFlags::kMapAssignable);
    EXPECT_EQ(descriptor.mMappingParamName, "Macro 3");
    EXPECT_EQ(descriptor.mNbMapping, 4u);
    EXPECT_EQ(descriptor.mMappedSlot, 3);

    const Snippet mappingParam(R"(<param is_mapping_param="1" mappable_param="Voice IDX_Voice"/>)");
    ParameterDescriptor target;
    ContentLoader::ReadMappingRoles(mappingParam.Root(), "Voice2_Slot", mContext.info, target);
    EXPECT_EQ(target.mMappingFlags, MappingFlags::kIsMappingParam);
    EXPECT_EQ(target.mMappableParamName, "Voice 2");
    ASSERT_EQ(target.mDefaultValue.GetSize(), 4u);
    // A mapping parameter gets a default of four 0xFF bytes; since all four are equal, the
    // comparison does not depend on byte order.
    EXPECT_EQ(std::memcmp(target.mDefaultValue.GetData(), "\xFF\xFF\xFF\xFF", 4), 0);
    EXPECT_TRUE(target.HasFlag(Ondrel::WrapperLib::ParamFlags::kSavedInState));

    const Snippet amount(R"(<param is_mapping_amount_param="1" is_mapping_maxvalue_param="0" mappable_param="X"
                                   mapping_index="IDX_Macro * 2 - 0.5"/>)");
    ParameterDescriptor amountRecord;
    // The flag is set beforehand to show that an attribute of 0 clears it, leaving only the amount
    // flag in the result.
    amountRecord.mMappingFlags = MappingFlags::kMappingMaximum;
    ContentLoader::ReadMappingRoles(amount.Root(), "Macro2_Amount", mContext.info, amountRecord);
    EXPECT_EQ(amountRecord.mMappingFlags, MappingFlags::kMappingAmount);
    // The name Macro2_Amount gives index 2, so the expression is 2 * 2 - 0.5 = 3.5, which is cut
    // to 3 and not rounded up.
    EXPECT_EQ(amountRecord.mMappingIndex, 3);

    const Snippet macroName(R"(<param is_macro_name_param="0"/>)");
    ParameterDescriptor data;
    data.mDefaultValue = Ondrel::WrapperLib::ParamValue::FromData("name", 4);
    ContentLoader::ReadMappingRoles(macroName.Root(), "Name", mContext.info, data);
    // The attribute is present but 0, so it must not set a flag; its mere presence does not count.
    EXPECT_EQ(data.mMappingFlags, 0u);
}

} // namespace
