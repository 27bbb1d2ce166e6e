#include "Params/ParamNamesFileWriter.h"

#include "Params/InstrumentParamDescArray.h"
#include "Params/ParamIds.h"
#include "ParamsLogRecorder.h"
#include "ParamsTestRecords.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

using namespace Ondrel::WrapperLib;

namespace {

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void Add(ParameterDescriptors& descriptors, const std::string& name, const std::string& displayName, int32_t vstFlags,
         bool internal)
{
    ParameterDescriptor record = ParamsTestRecords::Named(name);
    record.mDisplayName = displayName;
    record.mVstFlags = vstFlags;
    ParamsTestRecords::Append(descriptors, std::move(record), internal);
}

class ParamNamesFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mFolder = std::filesystem::temp_directory_path() /
                  ("param-names-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(mFolder);
        mTable.AddInstrument(5);
    }
    void TearDown() override { std::filesystem::remove_all(mFolder); }

    std::filesystem::path mFolder;
    InstrumentParamDescArray mTable;
};

} // namespace

TEST_F(ParamNamesFileTest, EmptyInstrumentGivesTheFixedLines)
{
    const auto path = mFolder / "names.xml";
    ASSERT_TRUE(mTable.WriteParamNamesFile(path.string(), 5));
    EXPECT_EQ(ReadAll(path), "<rootnode>\n<vst>\n</vst>\n<internal>\n</internal>\n</rootnode>\n\n");
}

TEST_F(ParamNamesFileTest, OneLinePerRecordWithoutPureMidiControllers)
{
    ParameterDescriptors& descriptors = mTable.At(5);
    Add(descriptors, "Cutoff", "Filter Cutoff", 1, false);
    Add(descriptors, "Helper", "MIDI helper", 0x400, false);
    Add(descriptors, "Mixed", "Mixed flags", 0x401, false);
    Add(descriptors, "CPU", "CPU", 0x400, true);

    const auto path = mFolder / "names.xml";
    {
        std::ofstream old(path);
        old << "previous content that is longer than the new one, to be replaced whole............................"
               "..................................................................................................";
    }
    ASSERT_TRUE(mTable.WriteParamNamesFile(path.string(), 5));
    EXPECT_EQ(ReadAll(path), "<rootnode>\n"
                             "<vst>\n"
                             "<param name=\"Cutoff\" display_name=\"Filter Cutoff\"/>\n"
                             "<param name=\"Mixed\" display_name=\"Mixed flags\"/>\n"
                             "</vst>\n"
                             "<internal>\n"
                             "<param name=\"CPU\" display_name=\"CPU\"/>\n"
                             "</internal>\n"
                             "</rootnode>\n"
                             "\n");
}

TEST_F(ParamNamesFileTest, NamesAreEscapedSoTheFileStaysWellFormed)
{
    ParameterDescriptors& descriptors = mTable.At(5);
    Add(descriptors, "A&B <1>", "Say \"hi\"", 1, false);
    Add(descriptors, "Caf\xC3\xA9", "both \" and '", 1, true);
    EXPECT_EQ(ParamNamesFileWriter::Print(descriptors),
              "<rootnode>\n<vst>\n"
              "<param name=\"A&amp;B &lt;1&gt;\" display_name='Say \"hi\"'/>\n"
              "</vst>\n<internal>\n"
              "<param name=\"Caf&#xe9;\" display_name='both \" and &apos;'/>\n"
              "</internal>\n</rootnode>\n\n");
}

TEST_F(ParamNamesFileTest, FailuresReturnFalseAndLeaveNoFile)
{
    ParameterDescriptors& descriptors = mTable.At(5);
    EXPECT_FALSE(mTable.WriteParamNamesFile((mFolder / "missing" / "names.xml").string(), 5));

    Add(descriptors, "Bad\x80", "x", 1, false);
    ParamsLogRecorder log({"parameters"});
    const auto path = mFolder / "names.xml";
    EXPECT_FALSE(mTable.WriteParamNamesFile(path.string(), 5));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(log.CountContaining("Parameter names file not written: Invalid UTF-8"), 1u);

    EXPECT_THROW(mTable.WriteParamNamesFile(path.string(), 9), std::out_of_range);
}
