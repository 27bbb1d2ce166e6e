#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// Free functions on byte strings ("character" means byte throughout).
namespace StringUtils {

inline constexpr size_t kUnlimited = std::numeric_limits<size_t>::max();

// The six whitespace characters the callers trim with.
inline constexpr std::string_view kWhitespace = " \t\n\v\f\r";

// Replaces every occurrence of pattern, resuming after each inserted
// replacement (so the replacement is never searched again). An empty pattern
// replaces nothing. Returns whether anything was replaced.
bool ReplaceAllInPlace(std::string& text, std::string_view pattern, std::string_view replacement);
std::string ReplaceAll(std::string input, std::string_view pattern, std::string_view replacement, bool& replaced);
std::string ReplaceAll(std::string input, std::string_view pattern, std::string_view replacement);

// Appends at most maxPieces pieces of input to out (the rest is dropped).
// wholeSeparator false: separators is a set of characters and the pieces are
// the maximal runs outside it (never empty).
// wholeSeparator true: separators is one separator string; a leading
// occurrence is skipped, then every piece is kept, empty ones included.
void Split(std::string_view input, std::vector<std::string>& out, std::string_view separators,
           bool wholeSeparator, size_t maxPieces = kUnlimited);
void SplitToViews(std::string_view input, std::vector<std::string_view>& out, std::string_view separators,
                  bool wholeSeparator, size_t maxPieces = kUnlimited);

// The pieces between the separators: an empty piece before a separator is kept, a trailing
// empty one is not ("a;;b;" gives "a", "", "b"; "" gives none).
std::vector<std::string> SplitKeepingEmptyPieces(std::string_view text, char separator);

// The text between the first and last characters that are not in the set.
std::string Trim(std::string_view text, std::string_view set);

// The text in double quotes, each '"' and '&' inside preceded by '&' (how log lines quote paths).
std::string AmpersandQuoted(std::string_view text);

// True when the whole text reads as one float (no blanks allowed).
bool IsFloat(const std::string& text);

// Case-insensitive natural less-than: "item2" sorts before "item10".
bool CompareAsNumbers(std::string_view a, std::string_view b);

// Replaces each variable name by its value printed as a stream prints a double.
std::string ReplaceNumericVariables(const std::string& text, const std::map<std::string, double>& values,
                                    const std::vector<std::string>& excludedNames);

// The text with each numeric constant's name (unless skipped lists it)
// replaced by its value printed as a stream prints a double. Only whole names
// are replaced: a name inside a longer identifier (letters, digits, '_') is
// left alone, so "KNOB" never eats into "KNOB_S" whatever the table's order.
std::string SubstituteConstantValues(std::string_view text, const std::unordered_map<std::string, double>& constants,
                                     const std::vector<std::string>& skipped);

// The template with every '%' replaced by a random lowercase hexadecimal digit.
std::string RandomHexString(std::string_view pattern);

// A clause as a sentence of its own: its first letter (a to z) upper-cased and a full stop at its
// end unless it ends with one ("nothing was deleted: …" gives "Nothing was deleted: ….").
std::string AsSentence(std::string_view clause);

// Names with the reason each has: "P1, P2 (why), P3 (another why)", in their order, each run of
// names with one reason followed by it once.
std::string NamesWithReasons(const std::vector<std::pair<std::string, std::string>>& named);

// "1023 B", "1 kB" ... "15 EB": the count divided (truncated) by the largest
// power of 1024 not above it.
std::string FormatByteSize(uint64_t bytes);

// Pairs of hexadecimal digits to bytes; an empty or odd-length text gives "".
std::string HexToBytes(std::string_view hex);

// Reads an int the way C atoi does (leading whitespace, optional sign,
// digits; 0 when there are none), clamped to the int range instead of
// overflowing.
int ToIntLikeAtoi(std::string_view text);

// UTF-8 to UTF-16: one code unit per character of the Basic Multilingual
// Plane, a surrogate pair for the others. A text that is not valid UTF-8 is
// taken byte by byte (each byte one unit), so nothing is dropped.
std::u16string Utf8ToUtf16(std::string_view text);

} // namespace StringUtils
