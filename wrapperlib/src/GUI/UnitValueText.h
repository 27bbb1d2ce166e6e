#pragma once

#include <string>
#include <string_view>

namespace Ondrel::WrapperLib {

// The text of a widget's value under a parameter unit: "s-ms" and "ms-s"
// switch between seconds and milliseconds, "Hz-kHz" between hertz and
// kilohertz (each with an optional "-prec-<a>-<b>" suffix giving the decimals),
// an empty unit leaves the text alone and any other unit is appended after a
// space. A precision that is not a digit keeps the default decimals; a text
// that is not a number is shown unchanged.
std::string FormatUnitValueText(std::string_view unit, const std::string& widgetText);

} // namespace Ondrel::WrapperLib
