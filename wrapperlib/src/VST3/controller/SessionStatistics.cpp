/*
 * Builds the session's JSON record from its fields, naming the host by its detected kind or else
 * by its executable.
 */
#include "SessionStatistics.h"

#include "OndrelProcessor/content/ReservedParameters.h"

#include <nlohmann/json.hpp>

namespace Ondrel::WrapperLib {
namespace {

constexpr int kStatisticsRevision = 2;

std::string HostName(int32_t kind, const std::string& path)
{
    const auto& names = ReservedParameters::HostTypeNames();
    // Kind 0, a negative kind or one past the table falls through to the path.
    if (kind > 0 && static_cast<size_t>(kind) < names.size())
        return names[static_cast<size_t>(kind)];
    // "/opt/daw/host" gives "host"; a path without a slash is kept whole.
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

nlohmann::json SessionStatistics::ToJson() const
{
    nlohmann::json record = nlohmann::json::object();
    record["session_data"]["AppName"] = "Orvex V3";
    record["session_data"]["Version_Id"] = mVersion;
    record["session_data"]["wrapper"] = mWrapper;
    record["session_data"]["host"] = HostName(mHostKind, mHostPath);
    record["session_data"]["controller"] = mController;
    record["session_data"]["rev"] = kStatisticsRevision;
    return record;
}

} // namespace Ondrel::WrapperLib
