#include "widgets/buttons/features/WithParamIncrement.h"

#include "mapping/ArithmeticExpression.h"
#include "log/CException.h"
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "widgets/buttons/IButton.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::kNoParamId;

namespace {

[[noreturn]] void Fail(const IButton& button, const std::string& text, int line)
{
    throw CException("[WithParamIncrement] " + button.getName().toStdString() + text, __FILE__, line);
}

// The true remainder, in 0..n-1 for any sign of value.
long long Modulo(long long value, long long n)
{
    const long long r = value % n;
    return r < 0 ? r + n : r;
}

} // namespace

void WithParamIncrement::AddAttributesToMap(AttributesMap& map)
{
    map.DefReadWrite("increment", &WithParamIncrement::mIncrement, 1);
    map.DefReadWrite("wrap", &WithParamIncrement::mWrap, true);
}

void WithParamIncrement::SetAttributes(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                                       DeclarativeUI::SShared& shared)
{
    IButton& button = GetButton();
    if (!button.HasController())
        Fail(button, " doesn't control any parameter.", __LINE__);
    if (!button.GetParameterController(kNoParamId).IsDiscrete())
        Fail(button, " doesn't control a discrete parameter.", __LINE__);
    button.SetMonostable(true);
    const int n = button.GetParamItemCount(kNoParamId);
    const auto& constants = shared.mNumericConstants;
    const int increment = XMLUtils::GetAttribute<int>("increment", node, style, constants, mIncrement,
                                                      std::numeric_limits<int>::max());
    // C++'s remainder keeps the sign, as the step direction needs.
    mIncrement = n > 0 ? increment % n : increment;
    mWrap = XMLUtils::GetOptionalBoolAttribute("wrap", node, style, constants).value_or(mWrap);

    const std::vector<std::string> skipped = DeclarativeUI::UIBuilderUtils::GetSplitAttribute(shared, "skip-values", node, style, ",");
    if (skipped.empty())
        return;
    mAllowedValues.resize(static_cast<std::size_t>(std::max(n, 0)), 1);
    for (const std::string& item : skipped) {
        const double value = std::trunc(ArithmeticExpression(item).Evaluate(constants));
        // A negative index reads as a huge one, as an unsigned index would.
        const auto index = static_cast<uint64_t>(static_cast<int64_t>(value));
        if (index >= static_cast<uint64_t>(std::max(n, 0)))
            Fail(button,
                 ": invalid skipped value " + std::to_string(index) + ". Parameter only has " + std::to_string(n) +
                     " discrete values.",
                 __LINE__);
        mAllowedValues[index] = 0;
    }
    if (std::none_of(mAllowedValues.begin(), mAllowedValues.end(), [](uint8_t allowed) { return allowed != 0; }))
        Fail(button, ": all its values are skipped, wtf bro ?", __LINE__);
}

std::optional<float> WithParamIncrement::GetValueForState(bool state)
{
    IButton& button = GetButton();
    const int n = button.GetParamItemCount(kNoParamId);
    const float x = button.GetParameterController(kNoParamId).GetValue();
    // The step belongs to one edge of the click; the other re-writes the value.
    if (button.mClickOnMouseDown != state)
        return x;
    return StepFrom(x, n);
}

std::optional<bool> WithParamIncrement::IsParamActive(DeclarativeUI::ParamId)
{
    return GetButton().GetToggleState();
}

bool WithParamIncrement::Allowed(int t) const
{
    // The mask was sized by the value count at reading time; beyond it nothing is skipped.
    return t < 0 || static_cast<std::size_t>(t) >= mAllowedValues.size() ||
           mAllowedValues[static_cast<std::size_t>(t)] != 0;
}

float WithParamIncrement::StepFrom(float x, int n) const
{
    if (n <= 0)
        return x; // no values: nothing to step
    const int current = std::clamp(static_cast<int>(x * static_cast<float>(n)), 0, n - 1);
    int lo = 0;
    int hi = n - 1;
    if (!mAllowedValues.empty()) {
        while (lo < n - 1 && !Allowed(lo))
            ++lo;
        while (hi > 0 && !Allowed(hi))
            --hi;
    }
    // An increment set through the map is unreduced: the sum is kept in long long.
    long long t = static_cast<long long>(current) + mIncrement;
    t = mWrap ? Modulo(t, n) : std::clamp<long long>(t, lo, hi);
    int target = static_cast<int>(t);
    if (!Allowed(target)) {
        const int d = mIncrement > 0 ? 1 : -1;
        // Each search visits every value at most once.
        for (int tries = 0; tries < n && !Allowed(target); ++tries) {
            const int next = mWrap ? static_cast<int>(Modulo(target + d, n)) : std::clamp(target + d, lo, hi);
            if (next == target)
                break;
            target = next;
        }
        if (!Allowed(target))
            target = current;
    }
    return n == 1 ? 0.0f : static_cast<float>(target) / static_cast<float>(n - 1);
}

} // namespace Ondrel::JuceOndrelLib
