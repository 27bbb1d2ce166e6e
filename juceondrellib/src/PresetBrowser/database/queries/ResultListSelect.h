#pragma once

#include "PresetBrowser/database/connection/SqlStatement.h"

#include <string>

namespace Ondrel::JuceOndrelLib {

// The select of the result list: SelectDistinctPresets, the search rank column
// and FromPresetId. A statement whose only joins are PresetListJoins asks for
// no DISTINCT (the SelectPresets form): each of its rows is unique already, by
// preset key and featured index, and the duplicate check is a third of a long
// list's cost.
SqlStatement BuildResultListSelect(const std::string& search, bool distinct);

} // namespace Ondrel::JuceOndrelLib
