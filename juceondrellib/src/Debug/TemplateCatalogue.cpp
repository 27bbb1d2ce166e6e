/*
 * Builds the in-memory catalogue of widget templates from a folder with one subfolder per
 * category. LoadTemplateCatalogue filters and sorts the files, splits each text with
 * SplitTemplateText and inserts the results into one flat vector. The counts say where a category
 * begins in it: FirstOf sums the counts before the category, so an insertion must be matched by
 * its count before the next position is worked out.
 */
#include "Debug/TemplateCatalogue.h"

#include "xml/xml_tools.h"

#include <filesystem>
#include <numeric>
#include <set>
#include <system_error>

namespace Ondrel::JuceOndrelLib::Debug {

namespace {

// A template folder is written by the build; anything far beyond it is not one.
constexpr std::size_t kMaxCategories = 256;
constexpr std::size_t kMaxTemplatesPerCategory = 1024;
constexpr std::uintmax_t kMaxTemplateBytes = 1024 * 1024;

bool IsTemplateFile(const std::filesystem::directory_entry& entry)
{
    std::error_code error;
    if (!entry.is_regular_file(error))
        return false;
    const std::string name = entry.path().filename().string();
    const std::size_t dot = name.rfind('.');
    return dot != std::string::npos && name.compare(dot + 1, std::string::npos, "xml") == 0;
}

} // namespace

// With counts {2, 3, 4}, category 2 begins at 2 + 3 = 5. A category past the end is cut to
// counts.size() and gives the number of all entries.
std::size_t TemplateCatalogue::FirstOf(std::size_t category) const
{
    const std::size_t end = std::min(category, counts.size());
    return static_cast<std::size_t>(std::accumulate(counts.begin(), counts.begin() + static_cast<long>(end), 0));
}

int TemplateCatalogue::CountOf(std::size_t category) const
{
    return category < counts.size() ? counts[category] : 0;
}

void SplitTemplateText(const std::string& text, std::string& widgetText, std::vector<std::string>& styleTexts)
{
    styleTexts.clear();
    std::size_t split = text.find(">,");
    if (split == std::string::npos) {
        widgetText = text;
        return;
    }
    // With the first ">," at 3, the widget is characters 0 to 3, its ">" kept, and the search for
    // a style starts at 5, behind the comma.
    widgetText = text.substr(0, split + 1);
    while (split != std::string::npos) {
        const std::size_t start = text.find('<', split + 2);
        if (start == std::string::npos)
            return;
        split = text.find(">,", start);
        styleTexts.push_back(split == std::string::npos ? text.substr(start) : text.substr(start, split + 1 - start));
    }
}

TemplateCatalogue LoadTemplateCatalogue(const std::string& folder)
{
    TemplateCatalogue catalogue;
    std::error_code error;
    std::filesystem::directory_iterator categories(folder, error);
    if (error)
        return catalogue;
    for (const std::filesystem::directory_entry& category : categories) {
        // counts starts with the overview's slot, so 256 categories fit: the last one enters at a
        // size of 256 and leaves it at 257.
        if (!category.is_directory(error) || catalogue.counts.size() > kMaxCategories)
            continue;
        catalogue.counts.push_back(0);
        const std::size_t k = catalogue.counts.size() - 1;
        // The set gives name order, which a directory listing does not promise.
        std::set<std::string> names;
        std::filesystem::directory_iterator files(category.path(), error);
        if (error)
            continue;
        for (const std::filesystem::directory_entry& file : files)
            if (IsTemplateFile(file) && names.size() < kMaxTemplatesPerCategory &&
                file.file_size(error) <= kMaxTemplateBytes && !error)
                names.insert(file.path().filename().string());
        for (const std::string& name : names) {
            TemplateEntry entry;
            SplitTemplateText(xml_tools::ReadFileToBuffer((category.path() / name).string()), entry.widgetText,
                              entry.styleTexts);
            if (entry.widgetText.empty())
                continue;
            // The tile waits for the category's first usable template, so a category without one
            // has no tile, though it keeps its number.
            if (catalogue.counts[k] == 0) {
                TemplateEntry overview{0, category.path().filename().string(), entry.widgetText, entry.styleTexts,
                                       static_cast<int>(k) - 1};
                catalogue.entries.insert(catalogue.entries.begin() + catalogue.counts[0], std::move(overview));
                ++catalogue.counts[0];
            }
            // Worked out after the tile went in, as FirstOf counts the tiles too: for the first
            // template of the first category, counts is {1, 0} and the position 1.
            const std::size_t position = catalogue.FirstOf(k) + static_cast<std::size_t>(catalogue.counts[k]);
            entry.category = static_cast<int>(k);
            // Drops ".xml", which IsTemplateFile made sure of.
            entry.title = name.substr(0, name.size() - 4);
            entry.index = static_cast<int>(position);
            catalogue.entries.insert(catalogue.entries.begin() + static_cast<long>(position), std::move(entry));
            ++catalogue.counts[k];
        }
    }
    return catalogue;
}

} // namespace Ondrel::JuceOndrelLib::Debug
