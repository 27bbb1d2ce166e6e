// The engine cache settings of an actions file: the per-processor counts, the
// capacity and the preset transition, and what processing initialisation
// hands the processor host.
#include "ActionsTestSupport.h"

#include "Actions/EngineCache.h"
#include "OndrelProcessor/plugins/PlugInsManager.h"
#include "VST3/controller/ControllerAudioPath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Ondrel::WrapperLib::EngineCache;
using Ondrel::WrapperLib::PlugInsManager;

namespace {

// The instrument's own processor is the contents file's first, id 0.
constexpr int32_t kOrvexProcessor = 0;

// Settings are checked at two places: as read into the slot's EngineCache, and as received by the
// processor host.
class EngineCacheTest : public ControllerWithActions {
protected:
    // The slot owns the cache, so the pointer is fetched anew after each ReadAgain instead of
    // being kept. It is null if the slot holds none.
    const EngineCache* Cache() const { return mController->GetSlot(0, 0).mEngineCache.get(); }
    // The audio path is dereferenced unchecked, so a test has to assert that it exists before
    // calling this.
    PlugInsManager& Host() const { return *mController->GetAudioPath()->Manager(); }
};

TEST_F(EngineCacheTest, CountsDefaultAndAProcessorNamedTwiceKeepsWhatTheSecondOmits)
{
    Start("");
    // The instrument gives no counts, so it gets a minimum of 0 and a maximum of 4.
    ASSERT_EQ(ReadAgain("<engine_cache max_count='6'><instrument name='Orvex'/></engine_cache>"), "");
    ASSERT_NE(Cache(), nullptr);
    EXPECT_EQ(Cache()->GetMaxCount(), 6u);
    // The key is checked first, because at() throws for a missing one.
    ASSERT_EQ(Cache()->GetEngineCounts().count(kOrvexProcessor), 1u);
    EXPECT_EQ(Cache()->GetEngineCounts().at(kOrvexProcessor).mMinCount, 0u);
    EXPECT_EQ(Cache()->GetEngineCounts().at(kOrvexProcessor).mMaxCount, 4u);
    // The second entry replaces only what it states: the maximum goes from 3 to 5 while the
    // minimum stays 1. A capacity of 0 is accepted as it stands.
    ASSERT_EQ(ReadAgain("<engine_cache max_count='0'><instrument name='Orvex' min_count='1' max_count='3'/>"
                        "<instrument name='Orvex' max_count='5'/></engine_cache>"),
              "");
    EXPECT_EQ(Cache()->GetMaxCount(), 0u);
    EXPECT_EQ(Cache()->GetEngineCounts().at(kOrvexProcessor).mMinCount, 1u);
    EXPECT_EQ(Cache()->GetEngineCounts().at(kOrvexProcessor).mMaxCount, 5u);
}

TEST_F(EngineCacheTest, TransitionKindsAndFaults)
{
    Start("");
    struct Case {
        std::string attributes;
        int kind; // -1: refused with message
        std::string message;
    };
    // smooth_transition decides whether transition_kind counts at all. If it is absent or false,
    // play_both still gives no transition; if it is true without a kind, the automatic one
    // applies. Both 'true' and '1' switch it on.
    const std::vector<Case> cases = {
        {"smooth_transition='true'", EngineCache::kAutoTransition, ""},
        {"transition_kind='play_both'", EngineCache::kNoTransition, ""},
        {"smooth_transition='false' transition_kind='play_both'", EngineCache::kNoTransition, ""},
        {"smooth_transition='1' transition_kind='play_both'", EngineCache::kPlayBoth, ""},
        {"smooth_transition='true' transition_kind='switch_at_first_note'", EngineCache::kSwitchAtFirstNote, ""},
        {"smooth_transition='true' transition_kind='Auto'", -1,
         "EngineCache: unknown preset transition kind: \"Auto\""},
        {"smooth_transition='maybe'", -1, "smooth_transition"},
    };
    for (const Case& each : cases) {
        // max_count is required, so every case supplies it; an error can then only come from the
        // attributes under test.
        const std::string error = ReadAgain("<engine_cache max_count='2' " + each.attributes + "/>");
        // A refused case has no kind to compare, so only part of its message is checked.
        if (each.kind < 0) {
            EXPECT_NE(error.find(each.message), std::string::npos) << each.attributes << ": " << error;
            continue;
        }
        ASSERT_EQ(error, "") << each.attributes;
        EXPECT_EQ(Cache()->GetTransitionKind(), each.kind) << each.attributes;
    }
    EXPECT_NE(ReadAgain("<engine_cache/>").find("engine_cache: Attribute (max_count) required not defined"),
              std::string::npos);
    // An unknown processor name refuses the description and is also logged, which the log check
    // below confirms.
    EXPECT_NE(ReadAgain("<engine_cache max_count='1'><instrument name='X'/></engine_cache>")
                  .find("Instrument name 'X' not linked to an audio processor."),
              std::string::npos);
    EXPECT_TRUE(mLog.Contains("ProcessorDescriptors: processor not found: X"));
}

TEST_F(EngineCacheTest, ProcessingInitialisationHandsPartZerosSettingsToTheHost)
{
    // The settings stand in the actions file from the start, because the host receives them during
    // processing initialisation. Their values differ from the defaults, so a setting that was not
    // passed on would show.
    Start("<engine_cache max_count='0' smooth_transition='true' transition_kind='play_both' "
          "wait_for_async_load='true'><instrument name='Orvex' min_count='2' max_count='3'/></engine_cache>");
    ASSERT_NE(mController->GetAudioPath(), nullptr);
    EXPECT_EQ(Host().GetCacheCapacity(), 0u);
    EXPECT_EQ(Host().GetCache().Size(), 0u) << "no room: the host keeps no engine";
    // The host holds the kind as a plain number; play_both arrives as 2.
    EXPECT_EQ(Host().GetTransitionKind(), 2u);
    EXPECT_TRUE(Host().GetWaitForAsyncLoad());
    ASSERT_EQ(Host().GetCacheDemand().count(kOrvexProcessor), 1u);
    EXPECT_EQ(Host().GetCacheDemand().at(kOrvexProcessor).mMinCount, 2u);
    EXPECT_EQ(Host().GetCacheDemand().at(kOrvexProcessor).mMaxCount, 3u);
}

} // namespace
