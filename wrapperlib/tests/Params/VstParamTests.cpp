/*
 * Tests a single plug-in parameter from the host's side: conversion between normalized and plain
 * values, texts in both directions, the information strings, and values arriving from the host. A
 * parameter is either a list, where positions map to items, or continuous, where a mapping gives
 * the range. The later tests deal with two threads: a stored host value gets a ticket that tells
 * whether it is still the newest, and the host's reads must stay consistent while the mapping,
 * name and unit change.
 */
#include "Params/VstParam.h"

#include "Params/ItemList.h"

#include "mapping/TablePotardMapping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace Ondrel::WrapperLib;

namespace {

// Cuts each UTF-16 unit down to one char, so it suits ASCII texts only; Wide below is the reverse,
// byte by byte, with the same limit.
std::string Narrow(const Steinberg::Vst::TChar* text)
{
    std::string narrow;
    for (; *text; ++text)
        narrow.push_back(static_cast<char>(*text));
    return narrow;
}

std::u16string Wide(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

Ondrel::MappingTools::PotardMappingVariant Range(float minimum, float maximum)
{
    Ondrel::MappingTools::PotardMappingVariant mapping;
    mapping.SetRange(minimum, maximum);
    return mapping;
}

// Parameters are SDK objects with a reference count: owned through it.
struct ParamHolder {
    explicit ParamHolder(VstParam* param) : mParam(param) {}
    // The holder gives back the one reference that came with construction. A holder therefore
    // stands for one reference, and the factories below return it as a temporary so that it is not
    // copied.
    ~ParamHolder() { mParam->release(); }
    VstParam* operator->() const { return mParam; }
    VstParam& operator*() const { return *mParam; }
    VstParam* mParam;
};

// The parameter receives the address of the item list, so the list is declared before the holder
// in the tests and outlives it.
ParamHolder MakeList(const ItemList& items, const std::string& unit = "")
{
    return ParamHolder(new VstParam(7, 1, "Wave", unit, 1, 0.0f, &items, 0, {}, nullptr));
}

ParamHolder MakeContinuous(float minimum, float maximum, const std::string& unit = "")
{
    return ParamHolder(new VstParam(8, 0, "Cutoff", unit, 1, 0.5f, nullptr, 0, Range(minimum, maximum), nullptr));
}

// With four items a position is multiplied by 4 and cut to an index: 0.5 gives 2, Triangle, and
// 0.99 gives 3. The way back divides by the three steps, so index 1 is 1/3. Typed text may be an
// item name or an index within the list; 7 and an empty text are refused.
TEST(VstParam, ListParameterMapsPositionsToItems)
{
    ItemList items;
    items.mItemNames = {"Saw", "Square", "Triangle", "Sine"};
    ParamHolder param = MakeList(items);
    EXPECT_EQ(param->toPlain(0.99), 3.0);
    EXPECT_EQ(param->toPlain(0.5), 2.0);
    EXPECT_EQ(param->toNormalized(3), 1.0);
    EXPECT_EQ(param->getInfo().stepCount, 3);
    Steinberg::Vst::String128 text{};
    param->toString(0.5, text);
    EXPECT_EQ(Narrow(text), "Triangle");

    Steinberg::Vst::ParamValue normalized = -1.0;
    EXPECT_TRUE(param->fromString(Wide("Square").c_str(), normalized));
    EXPECT_DOUBLE_EQ(normalized, 1.0 / 3);
    EXPECT_FALSE(param->fromString(Wide("7").c_str(), normalized));
    EXPECT_TRUE(param->fromString(Wide("2").c_str(), normalized));
    EXPECT_DOUBLE_EQ(normalized, 2.0 / 3);
    EXPECT_FALSE(param->fromString(Wide("").c_str(), normalized));
}

TEST(VstParam, SingleItemListHasNoSteps)
{
    ItemList items;
    items.mItemNames = {"Only"};
    ParamHolder param = MakeList(items);
    EXPECT_EQ(param->getInfo().stepCount, 0);
    // One item means zero steps, so the result has to be 0 without dividing by the step count.
    EXPECT_EQ(param->toNormalized(5), 0.0);
}

// Half of 20 to 20000 is 20 + 0.5 * 19980 = 10010, and a plain value above the range gives 1. A
// range of zero width gives 0 instead of a division by zero.
TEST(VstParam, LinearRangeScalesAndClamps)
{
    ParamHolder param = MakeContinuous(20.0f, 20000.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(param->toPlain(0.5)), 10010.0f);
    EXPECT_EQ(param->toNormalized(30000.0), 1.0);
    ParamHolder flat = MakeContinuous(3.0f, 3.0f);
    EXPECT_EQ(flat->toNormalized(3.0), 0.0);
}

// Decimals shrink as values grow: none from the hundreds, one in the tens, two in the units, three
// below 1. The range of 0 to 1000 makes plain / 1000 the matching normalized value.
TEST(VstParam, ToStringUsesDecimalsByMagnitude)
{
    struct Case {
        float plain;
        const char* text;
    };
    for (const Case c : {Case{123.456f, "123"}, Case{12.345f, "12.3"}, Case{1.2345f, "1.23"}, Case{0.12345f, "0.123"}}) {
        ParamHolder param = MakeContinuous(0.0f, 1000.0f);
        Steinberg::Vst::String128 text{};
        param->toString(c.plain / 1000.0, text);
        EXPECT_EQ(Narrow(text), c.text) << c.plain;
    }
}

// A double unit such as s-ms is shown to the host as the part before the dash, while GetUnit still
// returns it whole.
TEST(VstParam, UnitsShownToTheHost)
{
    struct Case {
        const char* unit;
        const char* shown;
    };
    for (const Case c : {Case{"s-ms", "s"}, Case{"ms-s", "ms"}, Case{"dB", "dB"}}) {
        ParamHolder param = MakeContinuous(0.0f, 1.0f, c.unit);
        EXPECT_EQ(Narrow(param->getInfo().units), c.shown);
        EXPECT_EQ(param->GetUnit(), c.unit);
    }
}

// The host reads title, short title and units as UTF-16: plain ASCII, other UTF-8 and texts
// longer than the host's 127 units.
TEST(VstParam, TextsReachTheHostAsUtf16)
{
    struct Case {
        std::string name;
        std::string unit;
        std::u16string title;
        std::u16string units;
    };
    // The host's text fields have 128 units, one of them for the terminator, so 200 characters are
    // cut to 127.
    const std::string longName(200, 'x');
    for (const Case& c : {Case{"Cutoff", "Hz", u"Cutoff", u"Hz"}, Case{"D\xc3\xa9lai \xe2\x86\x92", "\xc2\xb5s", u"D\u00e9lai \u2192", u"\u00b5s"},
                          Case{longName, "", std::u16string(127, u'x'), u""}}) {
        ParamHolder param(new VstParam(9, 0, c.name, c.unit, 1, 0.5f, nullptr, 0, Range(0.0f, 1.0f), nullptr));
        EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(param->getInfo().title)), c.title) << c.name;
        EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(param->getInfo().shortTitle)), c.title) << c.name;
        EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(param->getInfo().units)), c.units) << c.name;
    }
}

TEST(VstParam, EmptyNameBecomesUndefined)
{
    ParamHolder param = MakeContinuous(0.0f, 1.0f);
    param->SetName("");
    EXPECT_EQ(param->GetName(), "Undefined");
    EXPECT_EQ(Narrow(param->getInfo().title), "Undefined");
    EXPECT_EQ(Narrow(param->getInfo().shortTitle), "Undefined");
}

// Source 1 keeps the host's 1.7 as it came, outside the normal range, while source 2 has it
// clamped to 1. Setting through SetNormalizedAndMirror also changes the parameter's own value.
TEST(VstParam, HostValueIsStoredRawOnlyForSourcesZeroAndOne)
{
    ParamHolder param = MakeContinuous(0.0f, 1.0f);
    param->UpdateHostValue(ParamValue::FromFloat(1.7f), 1);
    EXPECT_FLOAT_EQ(static_cast<float>(param->getNormalized()), 1.7f);
    param->UpdateHostValue(ParamValue::FromFloat(1.7f), 2);
    EXPECT_EQ(param->getNormalized(), 1.0);
    param->SetNormalizedAndMirror(0.25);
    EXPECT_EQ(param->GetValue(), 0.25f);
}

// The host's thread stores a value while the message thread runs the setter of the one stored before:
// the newer value stays what the host reads, and its own setter still applies it.
TEST(VstParam, AHostValueStoredWhileTheOlderOnesSetterRunsStaysTheNewest)
{
    ParamHolder param = MakeContinuous(0.0f, 1.0f);
    const uint32_t older = param->StoreHostValue(0.25);
    uint32_t newer = 0;
    ASSERT_TRUE(param->IsLatestHostValue(older));
    // The callback plays both threads in a fixed order: the host stores 0.75 first, then the
    // setter applies the older 0.25. The host must go on reading 0.75, and the older ticket has
    // lost its validity.
    param->ApplyStoredHostValue(older, [&] {
        newer = param->StoreHostValue(0.75);
        ParamValue applied = ParamValue::FromFloat(0.25f);
        param->SetValue(std::move(applied), 0, BaseParameter::kNotifyWhenChanged);
    });
    EXPECT_FLOAT_EQ(param->GetHostFloat(), 0.75f);
    EXPECT_FALSE(param->IsLatestHostValue(older));
    ASSERT_TRUE(param->IsLatestHostValue(newer));

    param->ApplyStoredHostValue(newer, [&] {
        ParamValue applied = ParamValue::FromFloat(0.75f);
        param->SetValue(std::move(applied), 0, BaseParameter::kNotifyWhenChanged);
    });
    EXPECT_FLOAT_EQ(param->GetHostFloat(), 0.75f);
    EXPECT_EQ(param->GetValue(), 0.75f);
    // Any other setter's change outdates a stored host value.
    ParamValue other = ParamValue::FromFloat(0.5f);
    param->SetValue(std::move(other), 3, BaseParameter::kNotifyWhenChanged);
    EXPECT_FALSE(param->IsLatestHostValue(newer));
    EXPECT_FLOAT_EQ(param->GetHostFloat(), 0.5f);
}

// What a host reads of a parameter, each from a call of its own: plain values at both ends and one
// read back, a value text, a value read back from a text, the title and units of its information.
std::vector<std::string> Look(const VstParam& param)
{
    std::vector<std::string> look;
    look.push_back(std::to_string(param.toPlain(0.0)));
    look.push_back(std::to_string(param.toPlain(1.0)));
    look.push_back(std::to_string(param.toNormalized(12.0)));
    Steinberg::Vst::String128 text{};
    param.toString(0.75, text);
    look.push_back(Narrow(text));
    Steinberg::Vst::ParamValue parsed = -1.0;
    const std::u16string typed = Wide("12");
    param.fromString(typed.c_str(), parsed);
    look.push_back(std::to_string(parsed));
    Steinberg::Vst::ParameterInfo info{};
    param.CopyInfoForHost(info);
    look.push_back(Narrow(info.title));
    look.push_back(Narrow(info.units));
    return look;
}

struct Version {
    Ondrel::MappingTools::PotardMappingVariant mapping;
    std::string name;
    std::string unit;
};

// These are three separate calls, so a reader may meet the new mapping with the old name.
// Consistency is therefore expected within one read, not across a whole Look.
void Apply(VstParam& param, const Version& version)
{
    param.SetMapping(version.mapping);
    param.SetName(version.name);
    param.SetUnit(version.unit);
}

// While another thread switches a knob between two curves, ranges, names and units (as another
// parameter's choice does), each of a host's reads answers as one of the two versions does, whole:
// no read goes through a curve being rebuilt or mixes the two ranges.
TEST(VstParam, AHostsReadsAnswerAsOneWholeVersionWhileTheMappingChanges)
{
    // Declared ahead of the mapping and the cases, which refer to it by address, so it stays alive
    // until they are done.
    const Ondrel::MappingTools::TablePotardMapping table({0.3f, 1.0f, 10.0f, 30.0f});
    Ondrel::MappingTools::PotardMappingVariant custom;
    custom.SetCustomMapping(&table);
    Ondrel::MappingTools::PotardMappingVariant flipped = Range(-24.0f, 24.0f);
    flipped.SetFlipped(true);
    struct Case {
        const char* name;
        Version first;
        Version second;
    };
    const std::vector<Case> cases = {
        {"a table curve and a linear range", {custom, "Coarse Tune", "Hz"}, {Range(-24.0f, 24.0f), "Coarse Tune", "Semitones"}},
        {"two ranges", {Range(-24.0f, 24.0f), "Tune", "Semitones"}, {Range(100.0f, 2000.0f), "Rate", "Hz"}},
        {"a flipped and an upright range", {flipped, "Depth", ""}, {Range(-24.0f, 24.0f), "Amount", "%"}},
    };
    constexpr int kSwitches = 20000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each call's answer under either version alone.
        std::vector<std::set<std::string>> whole;
        for (const Version* version : {&c.first, &c.second}) {
            ParamHolder alone = MakeContinuous(0.0f, 1.0f);
            Apply(*alone, *version);
            const std::vector<std::string> look = Look(*alone);
            whole.resize(look.size());
            for (size_t call = 0; call < look.size(); ++call)
                whole[call].insert(look[call]);
        }
        ParamHolder param = MakeContinuous(0.0f, 1.0f);
        Apply(*param, c.first);
        std::atomic<bool> switching{true};
        std::atomic<long> looks{0};
        // Written by the host thread alone and read after join, so it needs no lock.
        std::vector<std::set<std::string>> seen(whole.size());
        std::thread host([&] {
            while (switching.load()) {
                const std::vector<std::string> look = Look(*param);
                for (size_t call = 0; call < look.size(); ++call)
                    seen[call].insert(look[call]);
                looks.fetch_add(1);
            }
        });
        // The switches begin once the host reads.
        while (looks.load() == 0)
            std::this_thread::yield();
        // The parameter starts with the first version, so even steps switch to the second and odd
        // ones back, which makes every step a real change.
        for (int index = 0; index < kSwitches; ++index)
            Apply(*param, index % 2 == 0 ? c.second : c.first);
        // The host thread loops until this flag drops, so it must be cleared before join or the
        // test would wait without end.
        switching.store(false);
        host.join();
        // An answer found in neither version's set was mixed from both or read while a curve was
        // being rebuilt.
        for (size_t call = 0; call < whole.size(); ++call)
            for (const std::string& answer : seen[call])
                EXPECT_EQ(whole[call].count(answer), 1u) << "call " << call << " answered " << answer;
    }
}

} // namespace
