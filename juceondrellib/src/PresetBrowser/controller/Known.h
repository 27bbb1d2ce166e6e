#pragma once

namespace Ondrel::JuceOndrelLib {

// The database's answer to "is it there?": a question it could not answer (the file held, failing,
// unreadable) is unknown, never no. An operation that would replace something on an unknown answer
// refuses or writes beside.
enum class Known { kNo, kYes, kUnknown };

} // namespace Ondrel::JuceOndrelLib
