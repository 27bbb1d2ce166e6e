#pragma once

#include <string>

namespace Ondrel::JuceOndrelLib {

// A stored preset path from a tag or playlist file (outside input): it must
// begin with '/', hold no NUL and no ".." part, so that joined to its root it
// stays below it.
bool IsSafeStoredPath(const std::string& path);
// True when `path`, made weakly canonical, lies strictly below `folder`
// (itself made weakly canonical): the last check before a path built from
// outside names is written or removed.
bool IsPathBelow(const std::string& path, const std::string& folder);
// A key read back from the database: decimal digits only, so that it may
// stand in a statement's text.
bool IsDecimalKey(const std::string& key);

} // namespace Ondrel::JuceOndrelLib
