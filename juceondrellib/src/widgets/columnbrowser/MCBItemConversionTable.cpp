/*
 * Fills an image-name and an icon-name table from a text file of semicolon-separated lines, both
 * keyed by the first field. Load resolves the file name, opens the file under a size bound and
 * passes its lines to AddLine, which splits and stores them. A file that does not exist is passed
 * over silently, while a refused or failing one is logged.
 */
#include "widgets/columnbrowser/MCBItemConversionTable.h"

#include "log/CLog.h"
#include "threads/CSingleton.h"
#include "files/Resources.h"
#include "stlutils/utils.h"
#include "files/BoundedFileStream.h"

#include <boost/filesystem.hpp>

#include <fstream>
#include <stdexcept>

namespace Ondrel::JuceOndrelLib {

std::vector<std::string> MCBItemConversionTable::SplitLine(std::string_view line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    while (start < line.size()) {
        const size_t cut = line.find(';', start);
        if (cut == std::string_view::npos) {
            fields.emplace_back(line.substr(start));
            break;
        }
        // An empty field between separators is kept, but a trailing separator adds none: "a;;c"
        // gives three fields, "a;b;" two.
        fields.emplace_back(line.substr(start, cut - start));
        start = cut + 1;
    }
    return fields;
}

bool MCBItemConversionTable::AddLine(std::string_view line)
{
    const std::vector<std::string> fields = SplitLine(line);
    // Fields past the third are ignored; image and icon names may be empty, the key may not.
    if (fields.size() < 3 || fields[0].empty())
        return false;
    mImageNames.emplace(fields[0], fields[1]);
    mIconNames.emplace(fields[0], fields[2]);
    return true;
}

std::string MCBItemConversionTable::ResolvePath(const std::string& conversionFile)
{
    // The shared data folder is asked for only when the name refers to it: a plain name needs none.
    std::string path = conversionFile;
    if (conversionFile.find("__SHARED__") != std::string::npos ||
        conversionFile.find("IMG_SHARED_PATH_GX8") != std::string::npos) {
        const std::string shared = Resources::GetSharedFolder();
        const stlutils::TextTable constants{{"__SHARED__", shared},
                                            {"IMG_SHARED_PATH_GX8", shared + "/" + "gx8_images" + "/"}};
        path = stlutils::replace_constants(conversionFile, constants);
    }
    // Unchanged text means no constant was replaced, so the name is looked up through the
    // resources.
    if (path == conversionFile) {
        std::string found;
        CSingleton<Resources>::GetInstance()->FindFile(conversionFile, found, true);
        path = found;
    }
    return path;
}

void MCBItemConversionTable::Load(const std::string& conversionFile)
{
    const std::string path = ResolvePath(conversionFile);
    boost::system::error_code error;
    const boost::filesystem::file_status status = boost::filesystem::status(path, error);
    if (error || !boost::filesystem::exists(status))
        return;
    try {
        // The extra one per line leaves room for the line break.
        BoundedFileStream in(path, static_cast<std::uintmax_t>(kMaxLines) * (kMaxLineLength + 1));
        if (!in) {
            CSingleton<CLog>::GetInstance()->LogArgs("gui", CLog::kError, "The item conversion file is not read: ",
                                                     in.Refusal());
            return;
        }
        // Only a failed read throws; reaching the end of the file just ends the loop.
        in.exceptions(std::ios::badbit);
        std::string line;
        for (size_t count = 0; count < kMaxLines && std::getline(in, line); ++count) {
            // Entries stored before an overlong line stay in the tables, as nothing is rolled
            // back.
            if (line.size() > kMaxLineLength)
                throw std::length_error("conversion line too long");
            // The result is dropped, so an incomplete line is skipped and reading goes on.
            AddLine(line);
        }
    } catch (const std::exception&) {
        CSingleton<CLog>::GetInstance()->LogArgs("gui", CLog::kError, "The item conversion file is not valid ", path);
    }
}

} // namespace Ondrel::JuceOndrelLib
