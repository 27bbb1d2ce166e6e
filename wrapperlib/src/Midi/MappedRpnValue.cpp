/*
 * Converts a normalised parameter value into its mapped value paired with the RPN scale, and
 * refuses values outside the mapping's range.
 */
#include "Midi/MappedRpnValue.h"

#include "log/CLog.h"
#include "Params/ParameterDescriptor.h"

namespace Ondrel::WrapperLib {

std::optional<std::pair<double, double>> MappedRpnValue(const ParameterDescriptor& descriptor, float x)
{
    const MappingTools::PotardMappingVariant& mapping = descriptor.mMapping;
    const float minimum = mapping.GetMin();
    const float maximum = mapping.GetMax();
    // The negated form also refuses NaN, which fails both comparisons; the two limits themselves
    // are accepted.
    if (!(x >= minimum && x <= maximum)) {
        OLOG("parameters", CLog::kWarning,
             "Converting param to RPN or NRPN failed due to out of mapping range. Value : ", x,
             " / Mapping Min : ", minimum, " / Mapping Max : ", maximum);
        return std::nullopt;
    }
    return std::make_pair(static_cast<double>(mapping.PositionToValue(x)),
                          static_cast<double>(descriptor.mRpnScaleFactor));
}

} // namespace Ondrel::WrapperLib
