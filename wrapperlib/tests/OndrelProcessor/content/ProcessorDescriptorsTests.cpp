/*
 * Checks the list of processor records by filling it through AddDescriptor and reading it back
 * through the look-ups by main flag, instance name and path. The tests build a local list each,
 * apart from the one that compares the singleton accessors, so ids start at 0 and no record
 * carries over. Misses are told apart by their result: FindMain and FindByInstanceName give null,
 * while FindByFullName and FindMainOrFallback give a fallback record. Where logging matters, a
 * recorder is created before the list is used and its lines are counted afterwards.
 */
#include "OndrelProcessor/content/ProcessorDescriptors.h"

#include "ParamsLogRecorder.h"

#include <gtest/gtest.h>

using Ondrel::WrapperLib::ProcessorDescriptor;
using Ondrel::WrapperLib::ProcessorDescriptors;

namespace {

// Recognises the fallback by its values, not its address. An id of -1 can't clash with a stored
// record, whose id is its position from 0 up.
void ExpectFallback(const ProcessorDescriptor& record)
{
    EXPECT_EQ(record.mId, -1);
    EXPECT_TRUE(record.mLibPath.empty());
    EXPECT_TRUE(record.mInstanceName.empty());
    EXPECT_FALSE(record.mIsMain);
}

} // namespace

TEST(ProcessorDescriptorsTest, RecordsGetTheirPositionAsId)
{
    ProcessorDescriptors list;
    ASSERT_TRUE(list.AddDescriptor("/x/libA.so", "A", false));
    ASSERT_TRUE(list.AddDescriptor("/x/libB.so", "B", true));
    ASSERT_TRUE(list.AddDescriptor("/x/libC.so", "C", true));
    ASSERT_EQ(list.GetDescriptors().size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list.GetDescriptors()[i].mId, i);
    EXPECT_EQ(list.GetDescriptors()[2].mInstanceName, "C");
    EXPECT_EQ(list.GetDescriptors()[2].mLibPath, "/x/libC.so");
    // B and C are both flagged as main; the one added first wins.
    ASSERT_NE(list.FindMain(), nullptr);
    EXPECT_EQ(list.FindMain()->mInstanceName, "B");
    ASSERT_NE(list.FindByInstanceName("C"), nullptr);
    EXPECT_EQ(list.FindByInstanceName("C")->mId, 2);
    // Instance names are compared with case.
    EXPECT_EQ(list.FindByInstanceName("c"), nullptr);
}

TEST(ProcessorDescriptorsTest, EmptyPathOrNameIsRefusedWithOneLogLine)
{
    ParamsLogRecorder log({"description"});
    ProcessorDescriptors list;
    EXPECT_FALSE(list.AddDescriptor("", "A", true));
    EXPECT_FALSE(list.AddDescriptor("/x/libA.so", "", true));
    // A refused record leaves no trace, so its main flag has no effect either.
    EXPECT_TRUE(list.GetDescriptors().empty());
    EXPECT_EQ(list.FindMain(), nullptr);
    EXPECT_EQ(log.CountContaining("empty id or type of descriptor"), 2u);
    // Equal to the count above, so each refusal logs that message and nothing else.
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST(ProcessorDescriptorsTest, FindByFullNameMatchesPartOfThePath)
{
    ProcessorDescriptors list;
    list.AddDescriptor("/x/libFooBar.so", "FooBar", false);
    list.AddDescriptor("/x/libFoo.so", "Foo", true);
    EXPECT_EQ(list.FindByFullName("libFoo.so").mInstanceName, "Foo");
    // "Foo" occurs in both paths, so the earlier record is returned even though a later one has
    // exactly that instance name.
    EXPECT_EQ(list.FindByFullName("Foo").mInstanceName, "FooBar");
    EXPECT_EQ(list.FindByFullName("").mInstanceName, "FooBar");
}

TEST(ProcessorDescriptorsTest, AMissLogsAndGivesTheFallback)
{
    ParamsLogRecorder log({"description"});
    ProcessorDescriptors list;
    ExpectFallback(list.FindByFullName(""));
    list.AddDescriptor("/x/libFoo.so", "Foo", true);
    ExpectFallback(list.FindByFullName("Bar"));
    ASSERT_EQ(log.Lines().size(), 2u);
    // Index 1 is the second miss; index 0 belongs to the look-up in the empty list.
    EXPECT_NE(log.Lines()[1].find("The processor fullname has not been found in any libpath xml tags for Bar"),
              std::string::npos);
}

TEST(ProcessorDescriptorsTest, IsOnePerProcess)
{
    EXPECT_EQ(CSingleton<ProcessorDescriptors>::GetInstance(), ProcessorDescriptors::GetInstance());
}

TEST(ProcessorDescriptorsTest, WithoutAMainRecordTheFallbackIsTakenAndLogged)
{
    ParamsLogRecorder log({"description"});
    ProcessorDescriptors list;
    list.AddDescriptor("/x/libFoo.so", "Foo", false);
    ExpectFallback(list.FindMainOrFallback());
    EXPECT_EQ(log.CountContaining("ProcessorDescriptors: main processor not found."), 1u);
    list.AddDescriptor("/x/libBar.so", "Bar", true);
    EXPECT_EQ(list.FindMainOrFallback().mInstanceName, "Bar");
    // Still the one line from the miss, so a successful look-up logs nothing.
    EXPECT_EQ(log.Lines().size(), 1u);
}
