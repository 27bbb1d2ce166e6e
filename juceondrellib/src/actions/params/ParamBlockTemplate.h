#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {
class SShared;
}

// Parameter-name templates of block families: a name holding the macro
// BLOCK_IDX once names a family's first parameter in the start block (the
// macro set to the start index) and in the next block (the next index);
// the id distance is the family's size. Used while GUI actions are built.
namespace Ondrel::JuceOndrelLib::ParamBlockTemplate {

inline constexpr const char* kMacro = "BLOCK_IDX";

// What a family's resolution depends on. Failures throw Ondrel::CException
// located at sourceFile, their texts beginning with actionName.
struct Request {
    const std::string& actionName;
    DeclarativeUI::SShared& shared;
    // The tag named in the message refusing an already defined macro.
    const char* tag;
    const char* sourceFile;
    char firstIndex;
    char secondIndex;
    // Whether the template must name the first parameter of its block.
    bool checkFirstParam;
};

struct Family {
    uint32_t firstId;
    uint32_t size;
};

// The value cut at every comma, untrimmed: empty pieces before or between
// commas stay, a trailing comma and an empty value add nothing.
std::vector<std::string> Split(const std::string& value);

// The family the template names.
Family Resolve(const Request& request, const std::string& text);

// The text expanded as attribute values are, with the macro standing for
// index while it is expanded (the macro must not be defined already).
std::string ExpandWithIndex(DeclarativeUI::SShared& shared, const std::string& text, char index);

} // namespace Ondrel::JuceOndrelLib::ParamBlockTemplate
