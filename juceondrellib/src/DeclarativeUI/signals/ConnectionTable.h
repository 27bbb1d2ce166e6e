#pragma once

#include "ConnectionRecord.h"

#include <boost/signals2/connection.hpp>

#include <map>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// The connections made from one object's signals. The mapped connections are
// weak handles: dropping the table disconnects nothing.
struct ConnectionTable {
    std::map<ConnectionRecord, boost::signals2::connection> records;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
