// The poly limiter as the controller builds it from part 0's actions file: the
// voice counts of the items, the effective values the engine receives while
// the user's parameters keep theirs, the reserved limits, the forced
// parameters, the single and multi records and the description faults.
#include "ActionsTestSupport.h"

#include "Actions/PolyLimiter.h"
#include "VST3/parameters/ReservedParamIds.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>
#include <string>
#include <vector>

using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::PolyLimiter;

namespace {

// A poly choice of Mono, Legato, 4 Voices and Unison (8), unison voices 1 to 8
// with a switch, a display, and the odd lists the edge cases need.
constexpr char kVoiceParams[] =
    "<param name='T_POLY' default_item='0'><item text='Mono' processorvalue='0'/>"
    "<item text='Legato' processorvalue='1'/><item text='4 Voices' processorvalue='2'/>"
    "<item text='Unison' processorvalue='7'/></param>"
    "<param name='T_UNISON' default_item='0'><item text='1'/><item text='2'/><item text='4'/><item text='8'/></param>"
    "<param name='T_UNISON_ON' defaultvalnorm='1'/>"
    "<param name='T_POLY_ON' defaultvalnorm='1'/>"
    "<param name='T_SHOWN' default_item='0'><item text='1 Voice'/><item text='2 Voices'/><item text='4 Voices'/>"
    "<item text='8 Voices'/></param>"
    "<param name='T_UNISON_BIG' default_item='0'><item text='16'/><item text='32'/></param>"
    "<param name='T_LIN' mapping='linear' mapping-min='0' mapping-max='200' defaultvalnorm='0'/>";

// Wraps the given attributes and children in a single instrument record. The instrument's name has
// to be one the reader knows, as an unknown name is refused, and the display parameter is there
// unless a test replaces the limiter's attributes.
std::string Limiter(const std::string& instrumentAttributes, const std::string& children = "",
                    const std::string& limiterAttributes = "poly_display_param='T_SHOWN'")
{
    return "<poly_limiter " + limiterAttributes + "><instrument name='Orvex V3' " + instrumentAttributes + ">" +
           children + "</instrument></poly_limiter>";
}

// The three parameters the limiter governs together: the poly choice, the unison voices per note
// and the switch that turns unison on.
const std::string kVoices = "poly_param='T_POLY' unison_param='T_UNISON' unison_on_param='T_UNISON_ON'";

// The tests compare two views of one parameter: Value gives what the user chose, while
// GetOverriddenValue and LastSent give what the limiter made of it for the engine.
class PolyLimiterTest : public ControllerWithActions {
protected:
    void StartWith(const std::string& actions)
    {
        // Must precede Start, since the limiter looks up its parameters by name when the
        // controller builds it.
        mContents.AddInternalParams(kVoiceParams);
        Start(actions);
    }
    PolyLimiter& Limiter0() const
    {
        // The limiter belongs to the slot and the tests only borrow it, so the reference must not
        // outlive the controller.
        PolyLimiter* limiter = mController->GetSlot(0, 0).mPolyLimiter.get();
        EXPECT_NE(limiter, nullptr);
        return *limiter;
    }
    // The last value the engine path was handed for name; none when nothing was sent.
    std::optional<float> LastSent(const std::string& name) const
    {
        // The loop runs through the whole record without leaving early, so a later value for the
        // same id replaces an earlier one.
        std::optional<float> last;
        for (const auto& [id, value] : mController->mEngineSends)
            if (id == IdOf(name))
                last = value;
        return last;
    }
    // Reserved parameters are named by the limiter's own table; the name becomes an index there
    // and the index an id the controller understands.
    uint32_t Reserved(const char* name) const { return ReservedInternal(ReservedParamIds::InternalIndex(name)); }
    using ReservedParamIds = Ondrel::WrapperLib::ReservedParamIds;
    static float Item(int index, int count) { return static_cast<float>(index) / static_cast<float>(count - 1); }
};

// Mono and Legato mean one voice in upper or lower case, whatever the processor value. Otherwise a
// number in the name wins over the processor value ("Poly 16" with 3 is 16), and a name without
// one gives the processor value plus one ("Unison" with 7 is 8). Nothing falls below one voice, so
// "0 Voices" and -3 both give 1.
TEST(PolyLimiterVoiceCounts, ItemNamesGiveTheirVoiceCounts)
{
    struct Case {
        const char* name;
        int processorValue;
        int voices;
    };
    for (const Case& item : {Case{"Mono", 0, 1}, Case{"LEGATO", 5, 1}, Case{"4 Voices", 2, 4}, Case{"Unison", 7, 8},
                             Case{"Poly 16", 3, 16}, Case{"0 Voices", 0, 1}, Case{"Duo", -3, 1}})
        EXPECT_EQ(PolyLimiter::VoiceCountOfItem(item.name, item.processorValue), item.voices) << item.name;
}

TEST_F(PolyLimiterTest, ThePolyChoiceIsCutToWhatFitsTheLimitWhileTheUserKeepsIt)
{
    StartWith(Limiter("max_voices='8' " + kVoices));
    // Three entries take their count from the name; Unison has no number in it and gets 7 + 1 = 8.
    EXPECT_EQ(Limiter0().GetPolyVoices(), (std::vector<int>{1, 1, 4, 8}));
    Set("T_UNISON", Item(2, 4)); // 4 voices per note
    Set("T_POLY", Item(2, 4));   // 4 Voices: 8 / 4 leaves 2, Legato is the last that fits
    EXPECT_FLOAT_EQ(Value("T_POLY"), Item(2, 4));
    // Asserted first, because reading an empty optional with * is undefined behaviour.
    ASSERT_TRUE(Limiter0().GetOverriddenValue(IdOf("T_POLY")));
    // 1/3 is index 1 of four, Legato. The choice is cut to an entry of the list, not to a number
    // of voices: nothing in {1, 1, 4, 8} offers exactly 2, so the last entry at or below 2 is
    // taken.
    EXPECT_FLOAT_EQ(*Limiter0().GetOverriddenValue(IdOf("T_POLY")), 1.0f / 3.0f);
    ASSERT_TRUE(LastSent("T_POLY"));
    EXPECT_FLOAT_EQ(*LastSent("T_POLY"), 1.0f / 3.0f) << "the engine plays Legato";
    // A parameter the limiter does not govern has no effective value at all, which is different
    // from one that passes through unchanged.
    EXPECT_FALSE(Limiter0().GetOverriddenValue(IdOf("T_A")));
    EXPECT_FLOAT_EQ(Value("T_SHOWN"), 0.0f) << "one voice shown";
    // An engine bound now takes the three effective values, in this order.
    const auto values = mController->GetVoiceLimitValues(0);
    // Unison and its switch are listed although the limiter left them as the user set them, so an
    // engine gets the complete set and not just the cut values.
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0].first, IdOf("T_POLY"));
    EXPECT_FLOAT_EQ(values[0].second, 1.0f / 3.0f);
    EXPECT_EQ(values[1].first, IdOf("T_UNISON"));
    EXPECT_FLOAT_EQ(values[1].second, Item(2, 4));
    EXPECT_EQ(values[2].first, IdOf("T_UNISON_ON"));
    EXPECT_FLOAT_EQ(values[2].second, 1.0f);
}

// Here unison alone uses up the limit. A poly choice that no longer fits then falls to the first
// entry, Mono, whereas the test before ends on the last entry that fits.
TEST_F(PolyLimiterTest, UnisonAtOrAboveTheLimitLeavesTheFirstPolyEntry)
{
    StartWith(Limiter("max_voices='4' " + kVoices));
    Set("T_UNISON", Item(2, 4)); // 4 voices: the whole limit
    Set("T_POLY", Item(2, 4));
    EXPECT_FLOAT_EQ(*Limiter0().GetOverriddenValue(IdOf("T_POLY")), 0.0f);
    Set("T_POLY", Item(1, 4)); // Legato: one voice stays
    // Legato needs one voice just as Mono does, so it fits and is not replaced by the first entry.
    EXPECT_FLOAT_EQ(*Limiter0().GetOverriddenValue(IdOf("T_POLY")), Item(1, 4));
    Set("T_UNISON", 1.0f); // 8 voices: cut to the last unison entry that fits, 4
    // The entries are 1, 2, 4 and 8 voices. With a limit of 4 the last that fits is index 2, or
    // 2/3.
    EXPECT_FLOAT_EQ(*Limiter0().GetOverriddenValue(IdOf("T_UNISON")), Item(2, 4));
    EXPECT_FLOAT_EQ(*LastSent("T_UNISON"), Item(2, 4));
    // The user's 8 voices stay in the parameter; only the engine is given less.
    EXPECT_FLOAT_EQ(Value("T_UNISON"), 1.0f);
}

TEST_F(PolyLimiterTest, UnisonSwitchedOffWhenEvenItsSmallestEntryIsTooMany)
{
    // The smallest entry of T_UNISON_BIG is 16 voices, twice the limit, so there is no entry to
    // cut down to and the switch is the only means left.
    StartWith(Limiter("max_voices='8' poly_param='T_POLY' unison_param='T_UNISON_BIG' unison_on_param='T_UNISON_ON'"));
    Set("T_POLY", Item(2, 4));
    EXPECT_FLOAT_EQ(*Limiter0().GetOverriddenValue(IdOf("T_UNISON_ON")), 0.0f);
    EXPECT_FLOAT_EQ(*LastSent("T_UNISON_ON"), 0.0f);
    EXPECT_FLOAT_EQ(*Limiter0().GetOverriddenValue(IdOf("T_POLY")), Item(2, 4)) << "unison off: 4 voices fit";
    // The switch is off for the engine alone; the user's parameter still says on.
    EXPECT_FLOAT_EQ(Value("T_UNISON_ON"), 1.0f);
}

TEST_F(PolyLimiterTest, NoLimitForZeroOrNegativeMaxVoices)
{
    // Zero stands in the single record and a negative number in the multi record, so the loop's
    // two passes cover one each.
    StartWith(Limiter("max_voices_single='0' max_voices_multi='-5' " + kVoices));
    for (const bool multi : {false, true}) {
        mController->ApplyVoiceLimit(0, 5, multi);
        Set("T_UNISON", 1.0f);
        // Unison at 8 voices and the poly choice at 8 ask for 64 together, which a limit of any
        // ordinary size would have cut.
        Set("T_POLY", 1.0f);
        EXPECT_FLOAT_EQ(*Limiter0().GetOverriddenValue(IdOf("T_POLY")), 1.0f) << multi;
        EXPECT_FLOAT_EQ(*Limiter0().GetOverriddenValue(IdOf("T_UNISON")), 1.0f) << multi;
        // Puts the poly choice back so that the second pass changes it again instead of setting
        // the value it already has.
        Set("T_POLY", 0.0f);
    }
}

TEST_F(PolyLimiterTest, ReservedLimitsAreWrittenOnlyWhenDeclared)
{
    StartWith(Limiter("max_voices='256' budget='64' max_allowed_cpu='250'"));
    EXPECT_FLOAT_EQ(Value("T_A"), 0.0f);
    // The budget is stored in thousandths: 64 / 1000 = 0.064.
    EXPECT_FLOAT_EQ(mController->GetParamNormalizedValue(Reserved("PolyBudget")), 0.064f);
    // A value beyond the parameter's range, like the 250 declared here, ends at 1 instead of being
    // refused.
    EXPECT_FLOAT_EQ(mController->GetParamNormalizedValue(Reserved("PolyMaxAllowedCPU")), 1.0f);
    // Without a poly parameter to cut, the limit is handed on through a reserved parameter, scaled
    // to 512: 256 / 512 = 0.5.
    EXPECT_FLOAT_EQ(mController->GetParamNormalizedValue(Reserved("PolyLimiter")), 0.5f) << "no poly parameter";
    EXPECT_EQ(Limiter0().GetMaxVoices(), 256);
    // An instrument the limiter has no record for keeps the limit and writes it again.
    TakeWrites();
    mController->ApplyVoiceLimit(0, 7, false);
    const auto writes = TakeWrites();
    // One write only: the limit is repeated, but the budget and the CPU share belong to a record
    // and are not.
    ASSERT_EQ(writes.size(), 1u);
    // The value is compared as text in the six decimals of std::to_string, under the limiter's own
    // tag.
    EXPECT_EQ(writes[0], std::to_string(Limiter0().GetSourceTag()) + " " + std::to_string(Reserved("PolyLimiter")) +
                             " " + std::to_string(0.5f));
}

TEST_F(PolyLimiterTest, ZeroBudgetAndCpuWriteNothing)
{
    StartWith(Limiter("max_voices='8' budget='0' max_allowed_cpu='0'"));
    // Start already applied the record once; its writes are dropped so that the loop sees those of
    // the explicit call alone.
    TakeWrites();
    mController->ApplyVoiceLimit(0, 5, false);
    for (const std::string& write : TakeWrites()) {
        // The spaces around the id keep it from matching part of another number in the line.
        EXPECT_EQ(write.find(" " + std::to_string(Reserved("PolyBudget")) + " "), std::string::npos) << write;
        EXPECT_EQ(write.find(" " + std::to_string(Reserved("PolyMaxAllowedCPU")) + " "), std::string::npos) << write;
    }
}

TEST_F(PolyLimiterTest, ForcedParametersTakeTheirScaledValues)
{
    // A scaled value is an item index for a discrete parameter and a mapped value for a continuous
    // one: 2 of five items is 2/4, and 100 in 0 to 200 is also 0.5. The unknown name stands before
    // T_SEL, so T_SEL being set shows that the entries after it are still applied.
    StartWith(Limiter("max_voices='8'", "<param name='T_SEL5' scaled_value='2'/><param name='T_LIN' scaled_value='100'/>"
                                        "<param name='NOT_THERE' scaled_value='1'/><param name='T_SEL' scaled_value='9'/>"));
    EXPECT_FLOAT_EQ(Value("T_SEL5"), 0.5f);
    EXPECT_FLOAT_EQ(Value("T_SEL"), 1.0f) << "an index beyond the list: the last item";
    EXPECT_FLOAT_EQ(Value("T_LIN"), 0.5f);
    // An unknown forced parameter is passed over silently, unlike a voice parameter of the wrong
    // kind, which is logged.
    EXPECT_FALSE(mLog.Contains("NOT_THERE"));
}

TEST_F(PolyLimiterTest, MultiModeTakesTheSecondRecord)
{
    StartWith(Limiter("max_voices_single='4' max_voices_multi='2'",
                      "<param name='T_SEL5' scaled_value_single='1' scaled_value_multi='4'/>"));
    // The controller starts with the single record: limit 4, and item 1 of five, 1/4 = 0.25.
    EXPECT_EQ(Limiter0().GetMaxVoices(), 4);
    EXPECT_FLOAT_EQ(Value("T_SEL5"), 0.25f);
    // The same instrument applied in multi mode switches both the limit and the forced value, so
    // item 4 of five now gives 1.
    mController->ApplyVoiceLimit(0, 5, true);
    EXPECT_EQ(Limiter0().GetMaxVoices(), 2);
    EXPECT_FLOAT_EQ(Value("T_SEL5"), 1.0f);
}

TEST_F(PolyLimiterTest, DescriptionFaultsAreRefused)
{
    StartWith("");
    struct Case {
        std::string actions;
        std::string message;
    };
    // The single and multi forms must come as a pair, whichever of the two is missing. A forced
    // parameter needs its value, too.
    const std::vector<Case> cases = {
        {Limiter("max_voices_single='4'"), "PolyLimiter: Orvex V3: max_voices_multi required if you have max_voices_single"},
        {Limiter("budget_multi='4'"), "PolyLimiter: Orvex V3: budget_single required if you have budget_multi"},
        {"<poly_limiter><instrument name='X'/></poly_limiter>", "poly_limiter: Unknown instrument \"X\"."},
        {Limiter("", "<param name='T_A'/>"), "Attribute (scaled_value) required not defined"},
    };
    // The message is searched for inside the error, so text around it does not matter here.
    for (const Case& each : cases)
        EXPECT_NE(ReadAgain(each.actions).find(each.message), std::string::npos) << each.actions;
}

TEST_F(PolyLimiterTest, AHostVisiblePolyParameterOfPartZeroLeavesThePartUnlimited)
{
    StartWith(Limiter("max_voices='8' poly_param='NBR_VOICES'"));
    EXPECT_TRUE(mLog.Contains("PolyLimiter must be used with internal parameters only param:NBR_VOICES"));
    // The limiter object still exists, but it listens to nothing and so has no values to give.
    EXPECT_TRUE(Limiter0().GetRegistrations().empty());
    EXPECT_TRUE(mController->GetVoiceLimitValues(0).empty());
    // The preset loader's poly-limit step catches it the same way.
    ASSERT_NO_THROW(mController->ApplyPolyLimits(mController->MakeSlotData(0, 0)));
}

TEST_F(PolyLimiterTest, AContinuousVoiceParameterCountsAsAbsent)
{
    StartWith(Limiter("max_voices='64' poly_param='T_A'"));
    EXPECT_TRUE(mLog.Contains("PolyLimiter : parameter T_A in slot 0 should be discrete"));
    EXPECT_FALSE(Limiter0().GetOverriddenValue(IdOf("T_A")));
    // With its poly parameter refused, the limiter behaves as if none had been declared and writes
    // the reserved limit, 64 / 512 = 0.125.
    EXPECT_FLOAT_EQ(mController->GetParamNormalizedValue(Reserved("PolyLimiter")), 0.125f);
}

TEST_F(PolyLimiterTest, ItsOwnWritesDoNotReenterAndDetachingLetsGo)
{
    StartWith(Limiter("max_voices='8' " + kVoices));
    Set("T_UNISON", Item(2, 4));
    TakeWrites();
    // The limiter ignores changes that carry its own tag; without that, each of its writes would
    // set off a new computation.
    Set("T_POLY", Item(2, 4), static_cast<int32_t>(Limiter0().GetSourceTag()));
    EXPECT_EQ(TakeWrites().size(), 1u) << "only the write itself";
    // This is still the value for Mono from before. With unison at 4 of 8 voices, a new
    // computation would have given Legato, 1/3.
    EXPECT_FLOAT_EQ(*Limiter0().GetOverriddenValue(IdOf("T_POLY")), 0.0f) << "not recomputed";
    EXPECT_FALSE(Limiter0().GetRegistrations().empty());
    // Detaching ends the registrations, the values for the engine and the current instrument
    // together, but the limiter itself stays in the slot and can still be asked.
    mController->DetachPolyLimiters();
    EXPECT_TRUE(Limiter0().GetRegistrations().empty());
    EXPECT_TRUE(mController->GetVoiceLimitValues(0).empty());
    EXPECT_EQ(Limiter0().GetCurrentInstrument(), 0);
    TakeWrites();
    Set("T_POLY", 1.0f);
    // Only the test's own write is left: no display and no reserved parameter follows the change
    // any more.
    EXPECT_EQ(TakeWrites().size(), 1u);
}

TEST_F(PolyLimiterTest, TheEffectiveValuesAreReadWhileTheMessageThreadUpdatesThem)
{
    // The processor host's binding reads them from its own thread.
    StartWith(Limiter("max_voices='8' " + kVoices));
    // The limiter and the id are looked up before the thread starts, so the reader touches nothing
    // of the controller but GetOverriddenValue.
    const PolyLimiter& limiter = Limiter0();
    const uint32_t poly = IdOf("T_POLY");
    std::atomic<bool> done{false};
    std::atomic<int> readings{0};
    // The lambda refers to the locals of this test, and a std::thread destroyed while still
    // joinable ends the process. The test must therefore reach the join below before it returns.
    std::thread reader([&] {
        while (!done.load()) {
            const std::optional<float> value = limiter.GetOverriddenValue(poly);
            // Only values within 0 to 1 are counted, so a reader that saw nothing but missing or
            // stray values would leave the count at 0.
            if (value && *value >= 0.0f && *value <= 1.0f)
                readings.fetch_add(1);
        }
    });
    // At least 200 updates, and on until the reader has read during them (a loaded machine may
    // start the reader late); bounded all the same.
    for (int step = 0; step < 200 || (readings.load() == 0 && step < 200000); ++step) {
        // Unison moves on every step and the poly choice every fourth, so sixteen steps go through
        // all combinations and the effective values keep changing.
        Set("T_UNISON", Item(step % 4, 4));
        Set("T_POLY", Item((step / 4) % 4, 4));
    }
    // Must come before the join: the reader loops until it sees this flag, and joining first would
    // wait forever.
    done.store(true);
    reader.join();
    EXPECT_GT(readings.load(), 0);
}

} // namespace
