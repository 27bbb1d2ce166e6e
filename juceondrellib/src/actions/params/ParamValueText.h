#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {
class IParameterController;
}

// How the small preset files of the parameter-state actions write a
// parameter's value as text and read it back.
namespace Ondrel::JuceOndrelLib::ParamValueText {

// A sample path read from a file is cut to this many bytes.
inline constexpr std::size_t kMaxSamplePathBytes = 256;

// Fixed notation with six decimals ("0.250000").
std::string Fixed(float value);

// A sample path as stored: relative to root when it lies below it; otherwise
// the whole path (keepOutside) or nothing.
std::string StoredSamplePath(const std::string& path, const std::string& root, bool keepOutside);
// A stored sample path back: forward slashes, root put directly in front of
// a non-empty text, at most kMaxSamplePathBytes bytes.
std::string RestoredSamplePath(std::string stored, const std::string& root);

// Standard Base64 of the bytes ("=" padding, no line breaks).
std::string ToBase64(std::pair<const void*, int32_t> bytes);
// The decoded bytes cut or padded with zeros to size; false when the text
// does not decode completely (what was decoded is still given).
bool FromBase64(const std::string& text, std::size_t size, std::vector<char>& bytes);

// A discrete parameter's current item name, else the value in the
// parameter's units through its knob mapping, with six decimals.
std::string MappedValue(const DeclarativeUI::IParameterController& controller);

} // namespace Ondrel::JuceOndrelLib::ParamValueText
