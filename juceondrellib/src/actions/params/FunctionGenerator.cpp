/*
 * Writes a periodic shape into a parameter from a repeating timer. Create validates the
 * declaration and fills a Settings record, and the constructor turns the times into a step count
 * and starts the timer. Each callback then picks either the start value or the next point of the
 * shape, remembers it in mValue and writes it out. With a second parameter the period is read
 * again at every tick, so the step count and the active shape can change while it runs.
 */
#include "FunctionGenerator.h"

#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"

#include <juce_core/juce_core.h>
#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <string_view>
#include <utility>

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr float kFunctionTwoPi = 6.2831855f;

constexpr std::array<std::pair<std::string_view, FunctionGenerator::FunctionType>, 8> kFunctionTypes{{
    {"square", FunctionGenerator::kSquare},
    {"linear", FunctionGenerator::kLinear},
    {"exponential", FunctionGenerator::kExponential},
    {"sine", FunctionGenerator::kSine},
    {"cosine", FunctionGenerator::kCosine},
    {"pure-sine", FunctionGenerator::kPureSine},
    {"pure-cosine", FunctionGenerator::kPureCosine},
    {"random", FunctionGenerator::kRandom},
}};

// One generator for every function generator of the process, seeded once.
juce::Random& FunctionRandom()
{
    static juce::Random random = [] {
        juce::Random seeded;
        seeded.setSeedRandomly();
        return seeded;
    }();
    return random;
}

} // namespace

FunctionGenerator* FunctionGenerator::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                             DeclarativeUI::SShared& shared)
{
    const std::vector<DeclarativeUI::ParamId> ids =
        DeclarativeUI::ParametersAttributes::ReadParameterIds(node, name, shared);
    // The output is required: the parameter reader's own refusal.
    if (ids.empty())
        throw Ondrel::CException("No parameter attribute for node " + name, __FILE__, __LINE__);

    Settings settings;
    const auto& constants = shared.mNumericConstants;
    settings.incrementTime = XMLUtils::GetRequiredAttribute<int>("increment-time", node, nullptr, constants, INT_MAX, "");
    settings.functionTime = XMLUtils::GetRequiredAttribute<int>("function-time", node, nullptr, constants, INT_MAX, "");
    // Below one millisecond there is no timer period (and no step count).
    if (settings.incrementTime < 1 || settings.incrementTime >= settings.functionTime / 2)
        throw Ondrel::CException("Invalid increment time for this action", __FILE__, __LINE__);

    const std::string type = XMLUtils::GetRequiredAttributeString(shared, "function-type", node);
    const auto found = std::find_if(kFunctionTypes.begin(), kFunctionTypes.end(), [&](const auto& entry) { return entry.first == type; });
    if (found == kFunctionTypes.end())
        throw Ondrel::CException("Invalid function type : " + type, __FILE__, __LINE__);
    settings.type = found->second;

    if (const auto* reverse = node->first_attribute("reverse"))
        settings.reverse = XMLUtils::ReadBoolAttribute(reverse, std::string_view(node->name(), node->name_size()), shared);
    settings.maxTime = XMLUtils::GetAttribute<int>("max-time", node, nullptr, constants, 10000, INT_MAX);

    // Without min-val the range stays at the 0 to 1 of Settings, and max-val is not read.
    if (node->first_attribute("min-val") != nullptr) {
        float min = XMLUtils::GetRequiredAttribute<float>("min-val", node, nullptr, constants, 1e30f, "");
        float max = XMLUtils::GetRequiredAttribute<float>("max-val", node, nullptr, constants, 1e30f, "");
        // Written as a negation so that a NaN bound is refused as well.
        if (!(max >= min))
            throw Ondrel::CException("Invalid range : min is higher than max", __FILE__, __LINE__);
        settings.min = std::max(min, 0.0f);
        settings.max = std::min(max, 1.0f);
    }
    if (ids.size() > 2)
        throw Ondrel::CException("Too many parameters attached to this function, only 2 parameters can be used",
                                 __FILE__, __LINE__);
    return new FunctionGenerator(name, shared.mGenerator, ids, settings);
}

FunctionGenerator::FunctionGenerator(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                                     const std::vector<DeclarativeUI::ParamId>& ids, const Settings& settings)
    : IViewControlled(generator, ids, nullptr),
      mValue(settings.reverse ? settings.max : settings.min),
      mIncrementTime(std::max(settings.incrementTime, 1)),
      mFunctionTime(settings.functionTime),
      mMaxTime(std::max(settings.maxTime, 0)),
      mReverse(settings.reverse),
      mMin(settings.min),
      mMax(settings.max),
      mActiveType(settings.type),
      mFunctionType(settings.type),
      mParamIds(ids.begin(), ids.end())
{
    this->name = name;
    // The declared function time is replaced here by the period parameter's, before the step count
    // is derived from it.
    if (mParamIds.size() == 2)
        ReadPeriod();
    mSteps = mFunctionTime / mIncrementTime;
    startTimer(mIncrementTime);
}

FunctionGenerator::~FunctionGenerator()
{
    // The callback reads members of this object, so the timer ends before they are destroyed.
    stopTimer();
}

void FunctionGenerator::ReadPeriod()
{
    const DeclarativeUI::IParameterController* period = FindParameterController(mParamIds[1]);
    // A missing controller counts as 0, which gives a period of 0 and later the square fallback. A
    // value of 0.5 with a longest period of 10000 gives 5000 ms.
    const float value = period == nullptr ? 0.0f : std::clamp(period->GetValue(), 0.0f, 1.0f);
    mFunctionTime = static_cast<int32_t>(std::trunc(value * static_cast<float>(mMaxTime)));
}

float FunctionGenerator::StartValue() const
{
    switch (mActiveType) {
    case kSquare:
        // The square has no phase: it flips away from the last value written, here and in ShapeAt
        // alike, so it alternates at every tick.
        return mValue == mMin ? mMax : mMin;
    case kSine:
        return mMin + (mMax - mMin) * 0.5f;
    case kCosine:
        return mMax;
    default:
        return mReverse ? mMax : mMin;
    }
}

float FunctionGenerator::ShapeAt(int32_t t) const
{
    // A period shorter than one increment has 0 steps; the lower bound of 1 keeps the ratio from
    // dividing by zero.
    const float steps = static_cast<float>(std::max(mSteps, 1));
    const float ratio = static_cast<float>(t) / steps;
    const float a = kFunctionTwoPi * ratio;
    switch (mActiveType) {
    case kSquare:
        return mValue == mMin ? mMax : mMin;
    case kLinear:
        return mReverse ? mMax + (mMin - mMax) * ratio : mMin + (mMax - mMin) * ratio;
    case kExponential: {
        // The curve covers about 99.3 % of the range at the last step, since exp(-5) is about
        // 0.0067. The reversed form falls from mMax towards mMin.
        const float e = std::exp(-5.0f * ratio);
        return std::clamp(mReverse ? mMin + (mMax - mMin) * e : mMin + (mMax - mMin) * (1.0f - e), mMin, mMax);
    }
    case kSine:
        return (mMin + mMax + (mMax - mMin) * std::sin(a)) * 0.5f;
    case kCosine:
        return (mMin + mMax + (mMax - mMin) * std::cos(a)) * 0.5f;
    case kPureSine:
        // The pure shapes are not shifted by mMin: they swing around zero and are negative for
        // half of the period.
        return (mMax - mMin) * std::sin(a);
    case kPureCosine:
        return (mMax - mMin) * std::cos(a);
    case kRandom:
        return mMin + (mMax - mMin) * FunctionRandom().nextFloat();
    }
    return mMin;
}

void FunctionGenerator::timerCallback()
{
    if (mParamIds.size() == 2) {
        ReadPeriod();
        mSteps = mFunctionTime / mIncrementTime;
        // With fewer than two steps a shape has no points to follow, so the output alternates
        // between the limits. The declared shape returns once the period is long enough.
        mActiveType = mSteps < 2 ? kSquare : mFunctionType;
    }
    float value = 0.0f;
    // mTick starts at 0, so the very first tick gives the shape at t = 0; later periods open with
    // StartValue. If the period shrinks from 50 to 20 steps while mTick is 40, a new period begins
    // at once.
    if (mTick > mSteps) {
        value = StartValue();
        mTick = 1;
    } else {
        value = ShapeAt(mTick);
        ++mTick;
    }
    // Stored even when the output has no controller, because the square decides its next level
    // from it.
    mValue = value;
    if (DeclarativeUI::IParameterController* output = FindParameterController(mParamIds[0]))
        output->SetValue(true, value);
}

} // namespace Ondrel::JuceOndrelLib
