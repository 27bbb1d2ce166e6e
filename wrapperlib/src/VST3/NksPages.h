#pragma once

#include "pluginterfaces/base/funknown.h"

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

// The interface an NKS host offers through its host context. No NKS SDK is
// used: this declares the part the plug-in asks for; the editor calls it.
class INksHost : public Steinberg::FUnknown {
public:
    // Tells the host that the instrument's colours changed.
    virtual Steinberg::tresult PLUGIN_API ColoursChanged() = 0;
    static const Steinberg::FUID iid;
};
DECLARE_CLASS_IID(INksHost, 0x66CE0222, 0xEF124867, 0xA29B88E1, 0xF6565E61)

} // namespace Ondrel::WrapperLib
