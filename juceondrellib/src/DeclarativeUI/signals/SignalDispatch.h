#pragma once

#include "SignalType.h"

#include "log/CLog.h"

#include <utility>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

template <typename Sig>
struct SignatureTag {
    using type = Sig;
};

namespace SignalDispatchDetail {
template <typename Visitor, std::size_t... I>
bool Visit(int type, Visitor& visitor, bool& result, std::index_sequence<I...>)
{
    return ((type == static_cast<int>(I) ? (result = visitor(SignatureTag<SignatureOf<I>>{}), true) : false) || ...);
}
} // namespace SignalDispatchDetail

// Calls `visitor` with the SignatureTag of a run-time SignalType and returns
// its answer; false, logged, for a type that no signature has.
template <typename Visitor>
bool CallWithSignature(int type, Visitor&& visitor)
{
    bool result = false;
    if (SignalDispatchDetail::Visit(type, visitor, result, std::make_index_sequence<kConnectableSignalTypeCount>{}))
        return result;
    OLOG("description", CLog::kError, "This signal type does not exist");
    return false;
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
