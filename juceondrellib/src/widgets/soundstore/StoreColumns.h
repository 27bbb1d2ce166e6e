#pragma once

#include "widgets/lists/ResultListColumn.h"

#include <vector>

namespace Ondrel::JuceOndrelLib {

// The four columns of the store's preset list and of its header: name,
// designer, instrument and type. Their widths fill the usable width exactly;
// only the name's text starts a little inside its column.
constexpr int kStoreColumnCount = 4;

// Sets the first four entries of columns (which must hold at least four) to
// the store's labels, widths, indents and justification.
void ApplyStoreColumns(std::vector<ResultListColumn>& columns);

} // namespace Ondrel::JuceOndrelLib
