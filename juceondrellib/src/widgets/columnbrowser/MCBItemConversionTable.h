#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// The item conversion file of the column browser's items: one line per
// identifier, "identifier;image base;icon base", mapping a node's lower-cased
// name to the base names of its state images and of its SVG icon. Nothing is
// trimmed; lines with fewer than three fields or no identifier are skipped;
// the first line of an identifier wins.
class MCBItemConversionTable {
public:
    // "a;;b;" gives "a", "", "b": a final ";" starts no field, an empty line gives none.
    static std::vector<std::string> SplitLine(std::string_view line);
    // One line of the file; false when it is skipped.
    bool AddLine(std::string_view line);
    // Resolves the file's name ("__SHARED__", "IMG_SHARED_PATH_GX8", else the resource folders) and adds its
    // lines. A missing file adds nothing quietly; a failure while reading logs the path in "gui" and keeps
    // the lines read so far.
    void Load(const std::string& conversionFile);
    // The path Load reads for the name.
    static std::string ResolvePath(const std::string& conversionFile);

    // Files are bounded: longer files are read only up to this many lines.
    static constexpr size_t kMaxLines = 100000;
    // A longer line is no conversion entry: reading stops there as for a broken file.
    static constexpr size_t kMaxLineLength = 4096;

    std::unordered_map<std::string, std::string> mImageNames;
    std::unordered_map<std::string, std::string> mIconNames;
};

} // namespace Ondrel::JuceOndrelLib
