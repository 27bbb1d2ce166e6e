#pragma once

#include <cstddef>
#include <string_view>

namespace xml_tools {

// Elements may nest at most this deep. The parser and every reader of a
// parsed tree recurse once per level, so deeper input (a crafted file)
// would overflow the stack; real files nest fewer than 10 levels.
constexpr std::size_t kMaxElementDepth = 256;

// Where the text first opens an element deeper than `limit` levels, or null
// when it never does. A quick scan of the raw text ahead of the parser: it
// skips comments, CDATA, declarations and quoted attribute values as the
// parser does, and never counts less nesting than the parser would see.
const char* FindTooDeepElement(std::string_view text, std::size_t limit = kMaxElementDepth);

} // namespace xml_tools
