#include "PotardMappingFactory.h"

#include "log/CException.h"

#include <array>
#include <stdexcept>
#include <string_view>

namespace Ondrel::MappingTools {
namespace {

enum MappingType : unsigned {
    kNone = 0,
    kLinear = 1,
    kPolynomial = 2,
    kInvPolynomial = 3,
    kExponential = 4,
    kBipolarExp = 5,
    kBipolarPolynomial = 6,
    kBipolarVariableCenterInvPow = 7,
    kPotA = 8,
    kEnveloppeTime = 9,
    kMixerTime = 10,
    kVuMeter = 11,
    kHarmonic = 12,
    kReverse = 13,
    kPiecewiseLinear = 14,
    kInverse = 15,
    kSemiToneToFreq = 16,
};

struct NamedType {
    std::string_view name;
    MappingType type;
};

// Curves without parameters: any text in parentheses is ignored.
constexpr std::array<NamedType, 4> kFixedCurves = {{
    {"PotA", kPotA}, {"EnveloppeTime", kEnveloppeTime}, {"MixerTime", kMixerTime}, {"VuMeter", kVuMeter},
}};

constexpr std::array<NamedType, 12> kParameterisedCurves = {{
    {"linear", kLinear},
    {"reverse", kReverse},
    {"X", kPolynomial},
    {"InvX", kInvPolynomial},
    {"Exp", kExponential},
    {"BipolarExp", kBipolarExp},
    {"BipolarX", kBipolarPolynomial},
    {"BipolarVariableCenterInvPow", kBipolarVariableCenterInvPow},
    {"Harmonic", kHarmonic},
    {"PiecewiseLinear", kPiecewiseLinear},
    {"Inverse", kInverse},
    {"StToFreq", kSemiToneToFreq},
}};

template <std::size_t N>
const NamedType* FindType(const std::array<NamedType, N>& types, std::string_view name)
{
    for (const NamedType& entry : types) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

float ReadTagNumber(const std::string& text, const std::string& tag)
{
    try {
        return std::stof(text);
    } catch (const std::logic_error&) { // no number, or out of float range
        throw CException("Not well formed mapping tag " + tag +
                             " - Expected: Type(Order,Center), where order is a float and type can be "
                             "X,InvX,Exp,BipolarExp,BipolarX",
                         __FILE__, __LINE__);
    }
}

} // namespace

void ParseMappingTag(const std::string& tag, float& order, float& centre)
{
    const std::size_t open = tag.rfind('(');
    if (open == std::string::npos) {
        order = 1.0f;
        centre = 0.5f;
        return;
    }
    // The closing parenthesis is assumed, not checked.
    const std::size_t innerEnd = std::max(tag.size() - 1, open + 1);
    const std::string inner = tag.substr(open + 1, innerEnd - (open + 1));
    const std::size_t comma = inner.rfind(',');
    if (comma == std::string::npos) {
        order = ReadTagNumber(inner, tag);
        centre = 0.5f;
    } else {
        order = ReadTagNumber(inner.substr(0, comma), tag);
        centre = ReadTagNumber(inner.substr(comma + 1), tag);
    }
}

void CreatePotardMappingByType(PotardMappingVariant& variant, unsigned type, float parameter1, float parameter2)
{
    switch (type) {
    case kNone:
    case kLinear: variant.SetMapping(LinearPotardMapping()); break;
    case kPolynomial: variant.SetMapping(PolynomialPotardMapping(parameter1)); break;
    case kInvPolynomial: variant.SetMapping(InvPolynomialPotardMapping(parameter1)); break;
    case kExponential: variant.SetMapping(ExponentialPotardMapping(parameter1)); break;
    case kBipolarExp: variant.SetMapping(BipolarExpPotardMapping(parameter1)); break;
    case kBipolarPolynomial: variant.SetMapping(BipolarPolynomialPotardMapping(parameter1)); break;
    case kBipolarVariableCenterInvPow:
        variant.SetMapping(BipolarVariableCenterInvPowPotardMapping(parameter1, parameter2));
        break;
    case kPotA: variant.SetMapping(ExponentialPotardMapping(4.42948914f, 0.0120643927f)); break;
    case kEnveloppeTime: variant.SetMapping(EnveloppeTimeMapping()); break;
    case kMixerTime: variant.SetMapping(MixerTimeMapping()); break;
    case kVuMeter: variant.SetMapping(VuMeterMapping()); break;
    case kHarmonic: variant.SetMapping(HarmonicMapping(parameter1)); break;
    case kReverse: variant.SetMapping(ReversePotardMapping()); break;
    case kPiecewiseLinear: variant.SetMapping(KneeLinearPotardMapping(parameter1)); break;
    case kInverse: variant.SetMapping(InversePotardMapping(parameter1, parameter2)); break;
    case kSemiToneToFreq: variant.SetMapping(SemiToneToFreqMapping(parameter1, parameter2)); break;
    default: throw CException("Potard Mapping not found.", __FILE__, __LINE__);
    }
}

PotardMappingVariant CreatePotardMapping(const std::string& name, int precision, float minimum, float maximum)
{
    const std::string type = name.substr(0, name.rfind('('));
    unsigned typeNumber = kNone;
    float order = 0.0f;
    float centre = 0.0f;
    if (const NamedType* fixed = FindType(kFixedCurves, type)) {
        typeNumber = fixed->type;
    } else {
        ParseMappingTag(name, order, centre);
        const NamedType* found = FindType(kParameterisedCurves, type);
        if (!found)
            throw CException("Potard Mapping not found " + name, __FILE__, __LINE__);
        typeNumber = found->type;
    }
    PotardMappingVariant variant;
    CreatePotardMappingByType(variant, typeNumber, order, centre);
    variant.SetRange(minimum, maximum);
    variant.SetPrecision(precision);
    variant.SetFineTunePrecision(precision);
    return variant;
}

PotardMappingVariant CreatePotardMapping(int type, int precision, float minimum, float maximum, float parameter1,
                                         float parameter2)
{
    PotardMappingVariant variant;
    CreatePotardMappingByType(variant, static_cast<unsigned>(type), parameter1, parameter2);
    if (type == kNone)
        variant.SetRange(0.0f, 1.0f);
    else
        variant.SetRange(minimum, maximum);
    variant.SetPrecision(precision);
    variant.SetFineTunePrecision(precision);
    return variant;
}

} // namespace Ondrel::MappingTools
