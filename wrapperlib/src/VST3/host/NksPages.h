#pragma once

#include "NksInterfaces.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Ondrel::WrapperLib {

// The host-visible parameters organised for NKS hosts (and the VST 3 units):
// named groups, each divided into named pages.
struct NksParam {
    int32_t index = 0; // position in the host parameter list (the id in part 0)
    std::string name;
};
struct NksPage {
    std::string name;
    std::vector<NksParam> parameters;
};
struct NksGroup {
    std::string name;
    std::vector<NksPage> pages;
};

// What the page layout reads of one host parameter.
struct NksSource {
    std::string name;
    std::string group;
    std::string page;
    int32_t hostFlags = 0;
    bool onPages = false; // the description put it on the pages
};

class NksPages {
public:
    // Host flag word of parameters that stay off the pages.
    static constexpr int32_t kExcludedHostFlags = 1024;

    // The groups and pages of the given parameters (index order).
    static std::vector<NksGroup> Build(const std::vector<NksSource>& parameters);
    // group without its trailing digits when it has other characters before them; empty otherwise.
    static std::string Stem(const std::string& group);
};


} // namespace Ondrel::WrapperLib
