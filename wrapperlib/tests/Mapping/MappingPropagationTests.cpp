// Value propagation from macros and direct sources to their destinations, over
// tables built from a fixture instrument and completed by hand.
#include "MappingTablesFixture.h"
#include "RecordingMappingSelector.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace MappingTablesTesting;

// A manager whose writes land in its own values, recorded with their tags.
class PropagatingMappingMgr : public StoredMappingMgr {
public:
    struct Write {
        int32_t tag;
        int32_t id;
        float value;
    };
    std::vector<Write> mWrites;
    std::vector<std::string> mEvents;
    // Set by a test to act as a gesture the user already holds open.
    bool mGestureOpen = false;

    // Gives -1 for an id that was never set or does not hold a float, so a missing write shows as
    // a wrong number.
    float Value(int32_t id) const
    {
        const auto found = mValues.find(static_cast<uint32_t>(id));
        return found == mValues.end() || !found->second.IsFloat() ? -1.0f : found->second.GetFloat();
    }
    // Goes past WriteParamValue, so prepared values do not show up in mWrites.
    void Set(int32_t id, float value) { mValues[static_cast<uint32_t>(id)] = ParamValue::FromFloat(value); }
    std::vector<int32_t> TagsWrittenTo(int32_t id) const
    {
        std::vector<int32_t> tags;
        for (const Write& write : mWrites)
            if (write.id == id)
                tags.push_back(write.tag);
        return tags;
    }

protected:
    // The value is stored as well as logged, so later steps of the same propagation can read what
    // earlier steps wrote.
    void WriteParamValue(int32_t tag, int32_t id, const ParamValue& value) override
    {
        mWrites.push_back({tag, id, value.IsFloat() ? value.GetFloat() : -1.0f});
        mValues[static_cast<uint32_t>(id)] = value;
    }
    // False tells the caller that a gesture is already open and that it must not close one either;
    // nothing is logged then.
    bool OpenEditGesture(int32_t id) override
    {
        if (mGestureOpen)
            return false;
        mEvents.push_back("begin " + std::to_string(id));
        return true;
    }
    void CloseEditGesture(int32_t id) override { mEvents.push_back("end " + std::to_string(id)); }
    void MarkPartModified(int32_t id) override { mEvents.push_back("modified " + std::to_string(id)); }
    void RunSpecialParamHook(int32_t tag, int32_t id, float, bool) override
    {
        mEvents.push_back("special " + std::to_string(tag) + " " + std::to_string(id));
    }
};

// Two macros of two indices each (model "Stem", positions 0-1 and 2-3) with amount,
// base, total, minimum and maximum parameters per position; a direct source Knob
// (model "Other"); destinations Cutoff, Level and a two-state Switch.
class MappingPropagation : public MappingSlotTables {
protected:
    // The parameters come first, because Init and InitializeSlot build the tables from them; the
    // model's lists are filled in by hand afterwards. Macro1 starts at Stem1 and Macro2 at Stem3
    // with two indices each, so positions 0 and 1 of the model belong to Macro1, 2 and 3 to
    // Macro2.
    void SetUp() override
    {
        Add("Macro Edited", 0, {}, 1, {}, 2);
        mMacro1 = Id(Add("Macro1", MappingFlags::kMappable, "Stem1", 2));
        mMacro2 = Id(Add("Macro2", MappingFlags::kMappable, "Stem3", 2));
        for (int n = 1; n <= 4; ++n)
            mStem.push_back(Id(Add("Stem" + std::to_string(n), MappingFlags::kIsMappingParam)));
        mKnob = Id(Add("Knob", MappingFlags::kMappable, "Other1", 1));
        mOther = Id(Add("Other1", MappingFlags::kIsMappingParam));
        for (int n = 0; n < 4; ++n) {
            const std::string owner = n < 2 ? "Macro1" : "Macro2";
            const std::string suffix = std::to_string(n + 1);
            mAmount.push_back(Id(Add("Amount" + suffix, 0)));
            // The minimum and maximum are tied to their position by owner and index: for n = 3
            // that is Macro2 with index 1, so Stem4.
            mMin.push_back(Id(AddRange("Min" + suffix, MappingFlags::kMappingMinimum, owner, n % 2)));
            mMax.push_back(Id(AddRange("Max" + suffix, MappingFlags::kMappingMaximum, owner, n % 2)));
            mBase.push_back(Id(Add("Base" + suffix, 0)));
            mTotal.push_back(Id(Add("Total" + suffix, 0)));
            mEnvelopeLast.push_back(Id(Add("EnvLast" + suffix, 0)));
        }
        for (int k = 0; k < 4; ++k) {
            mPointX.push_back(Id(Add("PointX" + std::to_string(k), 0)));
            mPointY.push_back(Id(Add("PointY" + std::to_string(k), 0)));
        }
        mCutoff = Id(Add("Cutoff", 0));
        mLevel = Id(Add("Level", 0));
        mSwitch = Id(Add("Switch", 0, {}, 1, {}, 2));

        ASSERT_TRUE(mManager.Init(nullptr, static_cast<int32_t>(kFixtureInstrument)));
        ASSERT_TRUE(mManager.InitializeSlot(0, static_cast<int32_t>(kFixtureInstrument)));
        mManager.ExchangeSlot(0);
        MappedParameterModel& stem = Stem();
        ASSERT_EQ(stem.mModelParamIds.size(), 4u);
        // These lists run parallel to mModelParamIds: entry i of each describes position i.
        stem.mAmountParamIds = mAmount;
        stem.mBaseValueParamIds = mBase;
        stem.mTotalValueParamIds = mTotal;
        stem.mMinValueParamIds = mMin;
        stem.mMaxValueParamIds = mMax;
        // An amount of 1 is bipolar +1, by 2 * amount - 1, so unless a test changes it a macro
        // adds its full value.
        for (const int32_t id : mAmount)
            mManager.Set(id, 1.0f);
    }
    uint32_t AddRange(const std::string& name, uint64_t flag, const std::string& owner, int index)
    {
        const uint32_t id = Add(name, flag, {}, 1, owner);
        const_cast<ParameterDescriptor&>(Descriptors().GetDescriptor(id)).mMappingIndex = index;
        return id;
    }
    static int32_t Id(uint32_t id) { return static_cast<int32_t>(id); }
    MappedParameterModel& Stem() { return mManager.GetSlot(0).mModels.at("Stem"); }
    // Maps position of model "Stem" to destination, listened in slot 0.
    void Map(std::size_t position, int32_t destination)
    {
        // Storing the destination is not enough for it to be driven: the current slot also has to
        // listen to it, otherwise the propagation does not write its new value.
        ASSERT_TRUE(mManager.SetMappingDestination(static_cast<uint32_t>(mStem[position]), -1, destination, Stem(),
                                                   position));
        mManager.GetSlot(0).mListenedDestinationIds.insert(destination);
    }
    // An envelope of the given points on a position, all of them active.
    void SetEnvelope(std::size_t position, const std::vector<std::pair<float, float>>& points)
    {
        // Takes at most four points, as many as there are PointX and PointY parameters. These are
        // shared by all positions, so a second call changes the curve of an earlier one; only the
        // last active index is separate for each position.
        EnvelopeParamIds envelope;
        envelope.mLastActivePointIndexParamId = mEnvelopeLast[position];
        for (std::size_t k = 0; k < points.size(); ++k) {
            envelope.mPointXParamIds[k] = mPointX[k];
            envelope.mPointYParamIds[k] = mPointY[k];
            mManager.Set(mPointX[k], points[k].first);
            mManager.Set(mPointY[k], points[k].second);
        }
        envelope.mPointXCount = envelope.mPointYCount = points.size();
        // Close to 1, so that the last point is the last active one; the envelope test lowers it
        // to 0.4 to end at point 1.
        mManager.Set(mEnvelopeLast[position], 0.999f);
        Stem().mEnvelopes.at(position) = envelope;
    }

    PropagatingMappingMgr mManager;
    int32_t mMacro1 = -1, mMacro2 = -1, mKnob = -1, mOther = -1, mCutoff = -1, mLevel = -1, mSwitch = -1;
    std::vector<int32_t> mStem, mAmount, mMin, mMax, mBase, mTotal, mEnvelopeLast, mPointX, mPointY;
};

TEST_F(MappingPropagation, AMacroDrivesItsDestinationThroughTheBipolarAmountOnTopOfTheBase)
{
    Map(0, mCutoff);
    mManager.Set(mCutoff, 0.2f);
    const struct {
        float amount;
        float macro;
        float expected;
    } cases[] = {
        {1.0f, 0.5f, 0.7f},   // bipolar +1
        {0.0f, 0.5f, 0.0f},   // bipolar -1, clamped
        {0.75f, 1.0f, 0.7f},  // bipolar +0.5
        {1.0f, 1.0f, 1.0f},   // clamped
        {0.5f, 1.0f, 0.2f},   // no contribution
    };
    // The first move stores the destination's value as its base; the later ones reuse it.
    for (const auto& c : cases) {
        // Cutoff holds the previous result when a case starts, so only a kept base explains the
        // numbers: after 0.7 the second case gives 0.2 - 0.5, clamped to 0, and the third 0.2 +
        // 0.5 * 1 = 0.7.
        mManager.Set(mAmount[0], c.amount);
        mManager.Set(mMacro1, c.macro);
        mManager.PropagateMacroValue(mMacro1, c.macro);
        EXPECT_NEAR(mManager.Value(mCutoff), c.expected, 1e-6f) << c.amount << " " << c.macro;
        // The display parameters follow: base, total, minimum = base, maximum = base + bipolar amount.
        EXPECT_NEAR(mManager.Value(mBase[0]), 0.2f, 1e-6f);
        EXPECT_NEAR(mManager.Value(mTotal[0]), c.expected, 1e-6f);
        EXPECT_NEAR(mManager.Value(mMin[0]), 0.2f, 1e-6f);
        // The maximum is not clamped like the total: with amount 0 it is 0.2 - 1 = -0.8.
        EXPECT_NEAR(mManager.Value(mMax[0]), 0.2f + (2.0f * c.amount - 1.0f), 1e-6f);
    }
    EXPECT_TRUE(mManager.IsMappingModified());
    // Writes from a macro move are display and re-evaluation writes only.
    for (const auto& write : mManager.mWrites)
        EXPECT_EQ(write.tag, 8) << write.id;
}

TEST_F(MappingPropagation, TwoMacrosOnOneDestinationAddBeforeTheClamp)
{
    Map(0, mCutoff);
    Map(2, mCutoff);
    mManager.Set(mCutoff, 0.2f);
    mManager.Set(mAmount[2], 0.0f); // bipolar -1
    mManager.Set(mMacro1, 0.9f);
    mManager.Set(mMacro2, 0.3f);
    // Only Macro1 is reported as moved, but Macro2 counts with its stored value. Clamping after
    // each step would give 1.0 - 0.3 = 0.7 instead of 0.8.
    mManager.PropagateMacroValue(mMacro1, 0.9f);
    EXPECT_NEAR(mManager.Value(mCutoff), 0.8f, 1e-6f) << "0.2 + 0.9 - 0.3: not clamped at 1 on the way";
    DestinationMappingList list;
    mManager.CollectDestinationMappings(mCutoff, list);
    ASSERT_EQ(list.Size(), 2u);
    EXPECT_EQ(list[0].mSourceId, mMacro1);
    EXPECT_EQ(list[1].mSourceId, mMacro2);
    ASSERT_EQ(mManager.GetBaseValues().size(), 1u) << "one base value per destination";
    EXPECT_EQ(mManager.GetBaseValues()[0], std::make_pair(mCutoff, 0.2f));
}

TEST_F(MappingPropagation, EnvelopesShapeTheSourceValue)
{
    Map(0, mCutoff);
    Map(1, mSwitch);
    // The smooth destination is interpolated between two points: at 0.25, halfway from (0, 0) to
    // (0.5, 0.2), it gives 0.1. The two-state one takes the Y of the last point reached, so 0.75
    // gives 0.2 and not 0.4. Both amounts are 1, so the contribution equals the shaped value.
    SetEnvelope(0, {{0.0f, 0.0f}, {0.5f, 0.2f}, {1.0f, 0.6f}});
    Stem().mEnvelopes.at(1) = Stem().mEnvelopes.at(0);
    Stem().mEnvelopes.at(1).mLastActivePointIndexParamId = mEnvelopeLast[1];
    mManager.Set(mEnvelopeLast[1], 0.999f);
    const struct {
        float source;
        float smooth;
        float twoState;
    } cases[] = {
        {0.25f, 0.1f, 0.0f},
        {0.75f, 0.4f, 0.2f},
        {1.0f, 0.6f, 0.6f}, // the last point at X 1.0 gives its Y
        {0.5f, 0.2f, 0.2f},
    };
    for (const auto& c : cases) {
        mManager.Set(mMacro1, c.source);
        // Built by hand instead of collected from the tables. The -1.0f means that no override is
        // given, so the source's stored value is read; -1 in an id field means that there is no
        // such parameter.
        const DestinationMapping smooth{mMacro1, -1.0f, -1, -1, -1, -1, mAmount[0], Stem().mEnvelopes[0]};
        const DestinationMapping stepped{mMacro1, -1.0f, -1, -1, -1, -1, mAmount[1], Stem().mEnvelopes[1]};
        EXPECT_NEAR(mManager.ComputeMappingContribution(smooth, mCutoff), c.smooth, 1e-6f) << c.source;
        EXPECT_NEAR(mManager.ComputeMappingContribution(stepped, mSwitch), c.twoState, 1e-6f) << c.source;
    }
    // Only the active points count: with the last active point 1 the curve ends at X 0.5.
    mManager.Set(mEnvelopeLast[0], 0.4f);
    mManager.Set(mMacro1, 0.25f);
    const DestinationMapping shortened{mMacro1, -1.0f, -1, -1, -1, -1, mAmount[0], Stem().mEnvelopes[0]};
    EXPECT_NEAR(mManager.ComputeMappingContribution(shortened, mCutoff), 0.1f, 1e-6f);
    mManager.Set(mMacro1, 0.75f);
    EXPECT_NEAR(mManager.ComputeMappingContribution(shortened, mCutoff), 0.75f, 1e-6f) << "outside: unchanged";
    // An override replaces the source's value; a mapping without amount contributes nothing.
    DestinationMapping overridden{mMacro1, -1.0f, -1, -1, -1, -1, mAmount[0], Stem().mEnvelopes[0]};
    overridden.mSourceValueOverride = 0.25f;
    EXPECT_NEAR(mManager.ComputeMappingContribution(overridden, mCutoff), 0.1f, 1e-6f);
    overridden.mAmountParamId = -1;
    EXPECT_EQ(mManager.ComputeMappingContribution(overridden, mCutoff), 0.0f);
}

TEST_F(MappingPropagation, ADestinationSetDirectlyKeepsItsValueAndItsBaseAbsorbsTheContributions)
{
    Map(0, mCutoff);
    mManager.Set(mCutoff, 0.2f);
    mManager.Set(mMacro1, 0.5f);
    mManager.PropagateMacroValue(mMacro1, 0.5f);
    ASSERT_NEAR(mManager.Value(mCutoff), 0.7f, 1e-6f);
    mManager.Set(mCutoff, 0.9f);
    // The total 0.9 is kept and the base is worked back from it: 0.9 minus the macro's 0.5 leaves
    // 0.4. Were the base left at 0.2, the next macro move would lose the directly set value: 0.1
    // has to give 0.4 + 0.1 = 0.5, not 0.3.
    mManager.ApplyDestinationTotal(2, mCutoff, 0.9f);
    EXPECT_NEAR(mManager.Value(mCutoff), 0.9f, 1e-6f);
    EXPECT_NEAR(mManager.GetBaseValues()[0].second, 0.4f, 1e-6f);
    EXPECT_NEAR(mManager.Value(mBase[0]), 0.4f, 1e-6f);
    // The next macro move starts from the absorbed base.
    mManager.Set(mMacro1, 0.1f);
    mManager.PropagateMacroValue(mMacro1, 0.1f);
    EXPECT_NEAR(mManager.Value(mCutoff), 0.5f, 1e-6f);
}

TEST_F(MappingPropagation, AUserEditOfAHostDestinationIsOneGestureWithThePresetMarked)
{
    Map(0, mCutoff);
    mManager.Set(mCutoff, 0.2f);
    mManager.Set(mMacro1, 0.5f);
    // The value passed here is the base and not the total, so the macro's 0.5 comes on top: 0.3 +
    // 0.5 = 0.8. Tag 11 counts as a user edit, whereas tag 2 further down does not.
    mManager.ApplyDestinationValue(11, mCutoff, 0.3f);
    EXPECT_NEAR(mManager.Value(mCutoff), 0.8f, 1e-6f);
    const std::vector<std::string> expected{"begin " + std::to_string(mCutoff), "modified " + std::to_string(mCutoff),
                                            "end " + std::to_string(mCutoff)};
    EXPECT_EQ(mManager.mEvents, expected);
    EXPECT_EQ(mManager.TagsWrittenTo(mCutoff).back(), 9) << "the edit reaches the host as a destination write";

    // While the user's own gesture is open none is added.
    mManager.mEvents.clear();
    mManager.mGestureOpen = true;
    mManager.ApplyDestinationValue(11, mCutoff, 0.3f);
    EXPECT_EQ(mManager.mEvents, std::vector<std::string>{"modified " + std::to_string(mCutoff)});
    // A re-evaluation is no edit.
    mManager.mEvents.clear();
    mManager.ApplyDestinationValue(2, mCutoff, 0.3f);
    EXPECT_TRUE(mManager.mEvents.empty());
}

TEST_F(MappingPropagation, AMaximumBelowTheMinimumGivesANegativeContribution)
{
    Map(0, mCutoff);
    mManager.Set(mCutoff, 0.5f);
    mManager.Set(mMacro1, 1.0f);
    mManager.Set(mMin[0], 0.5f);
    mManager.Set(mMax[0], 0.3f);
    // The handler is given one end of the range and needs the other from its parameter, so both
    // are set before the call. It turns the range into an amount of 0.4, bipolar -0.2, and
    // re-evaluates the destination at once.
    mManager.OnMappingRangeParamChanged(11, mMax[0], 0.3f);
    EXPECT_NEAR(mManager.Value(mAmount[0]), 0.4f, 1e-6f) << "(0.3 - 0.5) / 2 + 0.5";
    EXPECT_NEAR(mManager.Value(mCutoff), 0.3f, 1e-6f) << "0.5 + 1.0 * (2 * 0.4 - 1)";

    // A new minimum becomes the base value.
    mManager.Set(mMin[0], 0.1f);
    // The maximum stays at 0.3 and the amount is worked out anew: (0.3 - 0.1) / 2 + 0.5 = 0.6.
    // With the macro at 1, Cutoff ends on the maximum again.
    mManager.OnMappingRangeParamChanged(11, mMin[0], 0.1f);
    EXPECT_NEAR(mManager.Value(mBase[0]), 0.1f, 1e-6f);
    EXPECT_NEAR(mManager.Value(mAmount[0]), 0.6f, 1e-6f);
    EXPECT_NEAR(mManager.Value(mCutoff), 0.3f, 1e-6f) << "0.1 + 1.0 * 0.2";
    // A parameter without a range role changes nothing.
    mManager.mWrites.clear();
    mManager.OnMappingRangeParamChanged(11, mLevel, 0.1f);
    EXPECT_TRUE(mManager.mWrites.empty());
}

TEST_F(MappingPropagation, ADirectSourcePassesItsValueStraightToItsDestination)
{
    MappedParameterModel& other = mManager.GetSlot(0).mModels.at("Other");
    // Map serves only the model Stem, so the destination and the listened set are both filled in
    // here.
    ASSERT_TRUE(mManager.SetMappingDestination(static_cast<uint32_t>(mOther), -1, mLevel, other, 0));
    mManager.GetSlot(0).mListenedDestinationIds.insert(mLevel);
    mManager.Set(mLevel, 0.0f);
    RecordingMappingSelector selector(0, false);
    mManager.RecordParamSelector(mKnob, &selector);
    mManager.OnDirectSourceChanged(13, mKnob, 0.6f);
    EXPECT_NEAR(mManager.Value(mLevel), 0.6f, 1e-6f);
    EXPECT_EQ(selector.mText, "Level") << "the source's selector names what it drives";
    EXPECT_TRUE(selector.mHasMapping);
    // The order of the events is part of the check: the special hook runs before the gesture
    // opens, and the gesture encloses the modified mark.
    const std::vector<std::string> expected{"special 13 " + std::to_string(mLevel), "begin " + std::to_string(mLevel),
                                            "modified " + std::to_string(mLevel), "end " + std::to_string(mLevel)};
    EXPECT_EQ(mManager.mEvents, expected);
    // A hardware move is a re-evaluation: no gesture, and the special hook still runs.
    mManager.mEvents.clear();
    mManager.OnDirectSourceChanged(5, mKnob, 0.25f);
    EXPECT_NEAR(mManager.Value(mLevel), 0.25f, 1e-6f);
    EXPECT_EQ(mManager.mEvents, std::vector<std::string>{"special 5 " + std::to_string(mLevel)});
    // Unmapped: nothing.
    ASSERT_TRUE(mManager.SetMappingDestination(static_cast<uint32_t>(mOther), -1, -1, other, 0));
    mManager.mWrites.clear();
    mManager.OnDirectSourceChanged(13, mKnob, 0.9f);
    EXPECT_TRUE(mManager.mWrites.empty());
}

TEST_F(MappingPropagation, ADestinationOutsideTheCurrentSlotsListenedSetIsNotWritten)
{
    Map(0, mCutoff);
    // Undoes only the second half of Map: the mapping itself stays, so what is missing is the
    // listening.
    mManager.GetSlot(0).mListenedDestinationIds.clear();
    mManager.Set(mCutoff, 0.2f);
    mManager.Set(mMacro1, 0.5f);
    mManager.PropagateMacroValue(mMacro1, 0.5f);
    EXPECT_TRUE(mManager.TagsWrittenTo(mCutoff).size() == 1u) << "only the display parameters' copy";
}

TEST_F(MappingPropagation, TheListenerLetsDirectSetsOfADestinationKeepTheirValue)
{
    Map(0, mCutoff);
    mManager.Set(mCutoff, 0.2f);
    mManager.Set(mMacro1, 0.5f);
    mManager.PropagateMacroValue(mMacro1, 0.5f);
    // An absorbed set moves the base to 0.9 - 0.5 = 0.4, any other leaves it alone. Once absorbed,
    // the base does not return to 0.2, which is what the tags without absorption are checked
    // against.
    const struct {
        uint32_t tag;
        bool absorbed;
    } cases[] = {{2, false}, {4, false}, {6, false}, {8, false}, {9, false},
                 {0, true},  {3, true},  {5, true},  {10, true}, {11, true}, {13, true}};
    // The tags that are no direct set come first: they leave the base at 0.2.
    for (const auto& c : cases) {
        mManager.Set(mCutoff, 0.9f);
        mManager.ParamChangedNotification(static_cast<uint32_t>(mCutoff), ParamValue::FromFloat(0.9f), c.tag);
        EXPECT_NEAR(mManager.GetBaseValues()[0].second, c.absorbed ? 0.4f : 0.2f, 1e-6f) << c.tag;
        EXPECT_NEAR(mManager.Value(mCutoff), 0.9f, 1e-6f) << c.tag;
    }
    // A model parameter's new stored destination reaches its model.
    const int32_t stored = mLevel;
    mManager.ParamChangedNotification(static_cast<uint32_t>(mStem[1]), ParamValue::FromData(&stored, sizeof(stored)),
                                      2);
    EXPECT_EQ(Stem().mDestinationIds[1], mLevel);
}

TEST_F(MappingPropagation, ResettingTheMacroMappingsKeepsEachDestinationsValue)
{
    Map(0, mCutoff);
    mManager.Set(mCutoff, 0.2f);
    mManager.Set(mMacro1, 0.5f);
    mManager.PropagateMacroValue(mMacro1, 0.5f);
    ASSERT_NEAR(mManager.Value(mCutoff), 0.7f, 1e-6f);
    // Taking away the macro's 0.5 would drop Cutoff to its base of 0.2. The base is therefore
    // raised to the current 0.7, and the destination is removed both from the model and from the
    // stored parameter.
    ASSERT_TRUE(mManager.ClearSlotMappings(1, true));
    EXPECT_EQ(Stem().mDestinationIds[0], -1);
    EXPECT_EQ(mManager.mStored[mStem[0]], -1);
    EXPECT_NEAR(mManager.Value(mCutoff), 0.7f, 1e-6f);
    EXPECT_NEAR(mManager.GetBaseValues()[0].second, 0.7f, 1e-6f) << "no contribution is left";
    mManager.Set(mMacro1, 1.0f);
    mManager.PropagateMacroValue(mMacro1, 1.0f);
    EXPECT_NEAR(mManager.Value(mCutoff), 0.7f, 1e-6f) << "the macro drives it no more";
}

TEST_F(MappingPropagation, BaseValuesAreOverwrittenOrAppendedWithoutReallocating)
{
    // The address of the elements is compared, since a vector that outgrew its capacity would move
    // them; the hundred new ids must fit into space reserved beforehand.
    const auto* before = mManager.GetBaseValues().data();
    for (int32_t id = 0; id < 100; ++id)
        mManager.ApplyDestinationValue(2, 2000000 + id, 0.5f);
    EXPECT_EQ(mManager.GetBaseValues().size(), 100u);
    EXPECT_EQ(mManager.GetBaseValues().data(), before);
    std::vector<std::pair<int32_t, float>> values;
    SetBaseValue(values, 4, 0.1f);
    SetBaseValue(values, 4, 0.3f);
    // An id already present keeps its value and the default is ignored: 4 gives 0.3. Id 5 is
    // missing, so 0.9 is added and returned.
    EXPECT_EQ(GetOrAddBaseValue(values, 4, 0.9f), 0.3f);
    EXPECT_EQ(GetOrAddBaseValue(values, 5, 0.9f), 0.9f);
    EXPECT_EQ(values, (std::vector<std::pair<int32_t, float>>{{4, 0.3f}, {5, 0.9f}}));
}

} // namespace
