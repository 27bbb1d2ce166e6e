#include "Params/ParamValue.h"

#include "ParamsLogRecorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

using Ondrel::WrapperLib::ParamValue;

namespace {

std::vector<uint8_t> Bytes(size_t size, uint8_t first = 1)
{
    std::vector<uint8_t> bytes(size);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

bool LivesInside(const ParamValue& value)
{
    const auto* object = reinterpret_cast<const std::byte*>(&value);
    const auto* data = static_cast<const std::byte*>(value.GetData());
    return data >= object && data + value.GetSize() <= object + sizeof(ParamValue);
}

ParamValue HeapValue(size_t capacity)
{
    ParamValue value;
    value.SetData(nullptr, capacity);
    return value;
}

} // namespace

TEST(ParamValueTest, DefaultIsFloatZeroReadableAsFourBytes)
{
    const ParamValue value;
    EXPECT_TRUE(value.IsFloat());
    EXPECT_EQ(value.GetFloat(), 0.0f);
    EXPECT_EQ(value.GetSize(), 4u);
    const float zero = 0.0f;
    EXPECT_EQ(std::memcmp(value.GetData(), &zero, 4), 0);
    EXPECT_TRUE(LivesInside(value));

    ParamValue half;
    half.SetFloat(0.5f);
    const float expected = 0.5f;
    EXPECT_EQ(std::memcmp(half.GetData(), &expected, 4), 0);
}

TEST(ParamValueTest, SixteenBytesStayInsideSeventeenGoToTheHeap)
{
    const auto bytes = Bytes(17);
    ParamValue value;
    value.SetData(bytes.data(), 16);
    EXPECT_EQ(value.GetKind(), ParamValue::Kind::InlineData);
    EXPECT_EQ(value.GetSize(), 16u);
    EXPECT_TRUE(LivesInside(value));
    EXPECT_EQ(std::memcmp(value.GetData(), bytes.data(), 16), 0);

    value.SetData(bytes.data(), 17);
    EXPECT_EQ(value.GetKind(), ParamValue::Kind::HeapData);
    EXPECT_EQ(value.GetCapacity(), 17u);
    EXPECT_FALSE(LivesInside(value));
    EXPECT_EQ(std::memcmp(value.GetData(), bytes.data(), 17), 0);

    // Back to a small block: the heap buffer goes, the bytes move inside.
    value.SetData(bytes.data() + 1, 3);
    EXPECT_EQ(value.GetKind(), ParamValue::Kind::InlineData);
    EXPECT_EQ(std::memcmp(value.GetData(), bytes.data() + 1, 3), 0);
}

TEST(ParamValueTest, HeapBufferIsKeptWhileTheSizeStaysBetweenHalfAndFullCapacity)
{
    struct Case {
        size_t newSize;
        size_t expectedCapacity;
        bool sameBuffer;
    };
    const Case cases[] = {
        {100, 100, true}, {60, 100, true}, {50, 100, true}, {49, 49, false}, {40, 40, false}, {101, 101, false}, {120, 120, false},
    };
    for (const Case& c : cases) {
        ParamValue value = HeapValue(100);
        ASSERT_EQ(value.GetCapacity(), 100u);
        const void* before = value.GetData();
        const auto bytes = Bytes(c.newSize, 7);
        value.SetData(bytes.data(), c.newSize);
        EXPECT_EQ(value.GetCapacity(), c.expectedCapacity) << c.newSize;
        EXPECT_EQ(value.GetSize(), c.newSize);
        EXPECT_EQ(value.GetData() == before, c.sameBuffer) << c.newSize;
        EXPECT_EQ(std::memcmp(value.GetData(), bytes.data(), c.newSize), 0) << c.newSize;
    }
}

TEST(ParamValueTest, NullSourceZeroFillsInlineAndHeap)
{
    for (const size_t size : {size_t{8}, size_t{40}}) {
        ParamValue value;
        const auto ones = std::vector<uint8_t>(size, 0xFF);
        value.SetData(ones.data(), size);
        value.SetData(nullptr, size);
        EXPECT_EQ(value.GetSize(), size);
        EXPECT_EQ(std::memcmp(value.GetData(), std::vector<uint8_t>(size, 0).data(), size), 0) << size;
    }
}

TEST(ParamValueTest, EqualityComparesKindsThenFloatsOrBytes)
{
    ParamValue emptyA;
    ParamValue emptyB;
    emptyA.SetData(nullptr, 0);
    emptyB.SetData(Bytes(3).data(), 0);
    EXPECT_EQ(emptyA.GetKind(), ParamValue::Kind::InlineData);
    EXPECT_EQ(emptyA.GetSize(), 0u);
    EXPECT_TRUE(emptyA == emptyB);

    const float zero = 0.0f;
    const ParamValue floatZero;
    const ParamValue bytesOfZero = ParamValue::FromData(&zero, sizeof zero);
    EXPECT_FALSE(floatZero == bytesOfZero);
    EXPECT_FALSE(floatZero == emptyA);

    for (const size_t size : {size_t{12}, size_t{64}}) {
        const auto bytes = Bytes(size);
        ParamValue a = ParamValue::FromData(bytes.data(), size);
        const ParamValue b = ParamValue::FromData(bytes.data(), size);
        EXPECT_TRUE(a == b) << size;
        auto changed = bytes;
        changed.back() ^= 1;
        EXPECT_FALSE(a == ParamValue::FromData(changed.data(), size)) << size;
        EXPECT_FALSE(a == ParamValue::FromData(bytes.data(), size - 1)) << size;
    }

    EXPECT_TRUE(ParamValue::FromFloat(0.25f) == ParamValue::FromFloat(0.25f));
    EXPECT_FALSE(ParamValue::FromFloat(0.25f) == ParamValue::FromFloat(0.5f));
}

TEST(ParamValueTest, ComparingWithAFloatNeverMatchesData)
{
    const ParamValue quarter = ParamValue::FromFloat(0.25f);
    EXPECT_TRUE(quarter == 0.25f);
    EXPECT_FALSE(quarter != 0.25f);
    EXPECT_TRUE(quarter != 0.5f);

    ParamsLogRecorder log({"internal"});
    const float bytes = 0.25f;
    const ParamValue data = ParamValue::FromData(&bytes, sizeof bytes);
    EXPECT_FALSE(data == 0.25f);
    EXPECT_TRUE(data != 0.25f);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(ParamValueTest, GetFloatOnDataLogsEveryCallAndAnswersZero)
{
    ParamsLogRecorder log({"internal"});
    const ParamValue data = ParamValue::FromData(Bytes(20).data(), 20);
    EXPECT_EQ(data.GetFloat(), 0.0f);
    EXPECT_EQ(data.GetFloat(), 0.0f);
    EXPECT_EQ(log.CountContaining("GetFloat called on a ParamValue containing data."), 2u);
    EXPECT_EQ(log.CountContaining("| error "), 2u);
    EXPECT_EQ(log.CountContaining("ParamValue.cpp:"), 2u);
}

TEST(ParamValueTest, CopiesOwnTheirBytesAndAssignmentSwitchesKinds)
{
    const auto bytes = Bytes(20);
    const ParamValue original = ParamValue::FromData(bytes.data(), 20);
    ParamValue copy(original);
    EXPECT_TRUE(copy == original);
    EXPECT_NE(copy.GetData(), original.GetData());
    EXPECT_EQ(copy.GetCapacity(), 20u);

    ParamValue target = ParamValue::FromFloat(0.75f);
    target = original;
    EXPECT_EQ(target.GetKind(), ParamValue::Kind::HeapData);
    EXPECT_EQ(target.GetCapacity(), 20u);
    EXPECT_TRUE(target == original);

    target = ParamValue::FromFloat(0.75f);
    EXPECT_TRUE(target.IsFloat());
    EXPECT_EQ(target.GetSize(), 4u);
    EXPECT_EQ(target.GetFloat(), 0.75f);
    EXPECT_TRUE(LivesInside(target));

    const ParamValue copiedFloat(target);
    EXPECT_TRUE(copiedFloat == 0.75f);
}

TEST(ParamValueTest, MoveTakesTheBufferAndLeavesFloatZero)
{
    ParamValue source = ParamValue::FromData(Bytes(40).data(), 40);
    const void* buffer = source.GetData();

    ParamValue constructed(std::move(source));
    EXPECT_EQ(constructed.GetData(), buffer);
    EXPECT_TRUE(source.IsFloat()); // NOLINT(bugprone-use-after-move): the moved-from state is part of the contract
    EXPECT_EQ(source.GetSize(), 4u);
    EXPECT_EQ(source.GetFloat(), 0.0f);

    ParamValue assigned = ParamValue::FromData(Bytes(30).data(), 30);
    assigned = std::move(constructed);
    EXPECT_EQ(assigned.GetData(), buffer);
    EXPECT_EQ(assigned.GetSize(), 40u);
    EXPECT_TRUE(constructed.IsFloat()); // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(constructed.GetSize(), 4u);
}

TEST(ParamValueTest, SettingFromItsOwnBytesKeepsThem)
{
    const auto bytes = Bytes(64);
    ParamValue heap = ParamValue::FromData(bytes.data(), 64);
    // Shrinking below half the capacity reallocates; the source is the old buffer.
    heap.SetData(static_cast<const uint8_t*>(heap.GetData()) + 8, 20);
    EXPECT_EQ(std::memcmp(heap.GetData(), bytes.data() + 8, 20), 0);
    // Going inline frees the buffer the source points into.
    heap.SetData(static_cast<const uint8_t*>(heap.GetData()) + 2, 10);
    EXPECT_EQ(std::memcmp(heap.GetData(), bytes.data() + 10, 10), 0);
    // Inline onto itself: the area is cleared before copying.
    heap.SetData(static_cast<const uint8_t*>(heap.GetData()) + 1, 5);
    EXPECT_EQ(std::memcmp(heap.GetData(), bytes.data() + 11, 5), 0);

    ParamValue self = ParamValue::FromData(bytes.data(), 30);
    self = self;
    EXPECT_EQ(std::memcmp(self.GetData(), bytes.data(), 30), 0);
}
