#pragma once

#include "Tutorials/TutorialRecords.h"

#include <string>
#include <utility>
#include <vector>

namespace Ondrel::JuceOndrelLib::Tutorials {

// The label of a tutorial: its name's first "_" piece, or the second when the
// first starts with a number ("03_Intro" -> "Intro"); the name itself when
// there is no such piece.
std::string GetTutoDisplayName(const std::string& name);

// The tutorials' names grouped by category, categories in the order they first appear.
std::vector<std::pair<std::string, std::vector<std::string>>> GetTutosByCategory(
    const std::vector<Tutorial>& tutorials);

// (path, name) of each tutorial, in list order.
std::vector<std::pair<std::string, std::string>> GetTutoList(const std::vector<Tutorial>& tutorials);

} // namespace Ondrel::JuceOndrelLib::Tutorials
