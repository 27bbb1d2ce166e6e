#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib::Debug {

// One entry of the widget template catalogue: a category tile of the
// overview (category 0) or a template of category k (1-based).
struct TemplateEntry {
    int category = 0;
    std::string title;
    std::string widgetText;
    std::vector<std::string> styleTexts;
    // Overview entry: the category's number from 0; template: its position when inserted.
    int index = 0;
};

// The templates of a template folder: the overview entries first, then the
// templates of category 1, 2, ...; counts[0] is the number of overview
// entries, counts[k] the number of templates of category k.
struct TemplateCatalogue {
    std::vector<TemplateEntry> entries;
    std::vector<int> counts{0};

    // The position of category k's first entry.
    std::size_t FirstOf(std::size_t category) const;
    // The number of entries of category k; 0 for one that does not exist.
    int CountOf(std::size_t category) const;
};

// A template file's text split into its widget element and the predefined
// styles after it (each introduced by ",").
void SplitTemplateText(const std::string& text, std::string& widgetText, std::vector<std::string>& styleTexts);

// Reads the template folder: each subfolder one category (in the order the
// file system gives), its ".xml" files the templates in name order. A
// missing folder, an unreadable file or a file without a widget adds
// nothing; the files read are bounded in number and size.
TemplateCatalogue LoadTemplateCatalogue(const std::string& folder);

} // namespace Ondrel::JuceOndrelLib::Debug
