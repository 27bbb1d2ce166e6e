#include "ExportFiles.h"

#include <algorithm>

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

std::string ExportFiles::SafeName(std::string name)
{
    std::replace_if(
        name.begin(), name.end(),
        [](char c) { return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20; }, '_');
    // No ".." anywhere: the name can never step up a folder.
    for (std::size_t at = name.find(".."); at != std::string::npos; at = name.find("..", at))
        name.replace(at, 2, "__");
    if (name.size() > kMaxNameBytes) {
        std::size_t cut = kMaxNameBytes;
        // Not inside a UTF-8 sequence.
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0U) == 0x80U)
            --cut;
        name.resize(cut);
    }
    return name;
}

std::string ExportFiles::PathInFolder(const std::string& folder, const std::string& stem, const std::string& suffix)
{
    return folder + "/" + SafeName(stem) + suffix;
}

std::string ExportFiles::QuoteField(const std::string& field, char separator)
{
    if (field.find_first_of(std::string{separator, '"', '\n', '\r'}) == std::string::npos)
        return field;
    std::string quoted = "\"";
    for (const char c : field) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string ExportFiles::CommentField(std::string comment)
{
    std::replace(comment.begin(), comment.end(), ';', '.');
    return comment;
}

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
