// A parameter's value read on another thread (the host's) while the message thread sets it, floats
// and blocks of data in turn: each read is a float that was set, or none while the value is data.
#include "Params/InternalParam.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <set>
#include <thread>
#include <vector>

using namespace Ondrel::WrapperLib;

namespace {

TEST(BaseParameter, AnotherThreadReadsOnlyFloatsThatWereSetWhileFloatsAndDataAlternate)
{
    InternalParam param(3, "Sequence", 0, nullptr, "", 0.0f, nullptr);
    const std::vector<unsigned char> block(64, 0xAB); // past the inline size: the value owns heap memory
    const std::set<float> floats = {0.0f, 0.25f, 0.75f};
    std::atomic<bool> setting{true};
    std::atomic<long> reads{0};
    std::set<float> seen;
    long dataReads = 0;
    std::thread host([&] {
        while (setting.load()) {
            if (const std::optional<float> value = param.PublishedFloat())
                seen.insert(*value);
            else
                ++dataReads;
            reads.fetch_add(1);
        }
    });
    while (reads.load() == 0)
        std::this_thread::yield();
    for (int index = 0; index < 20000; ++index) {
        ParamValue next = index % 2 == 0 ? ParamValue::FromData(block.data(), block.size())
                                         : ParamValue::FromFloat(index % 4 == 1 ? 0.25f : 0.75f);
        param.SetValue(std::move(next), 0, BaseParameter::kNotifyNever);
    }
    setting.store(false);
    host.join();
    for (const float value : seen)
        EXPECT_EQ(floats.count(value), 1u) << value;
    EXPECT_EQ(param.PublishedFloat(), std::optional<float>(0.75f));
    param.SetValue(ParamValue::FromData(block.data(), block.size()), 0, BaseParameter::kNotifyNever);
    EXPECT_EQ(param.PublishedFloat(), std::nullopt) << "a data value has no float";
}

} // namespace
