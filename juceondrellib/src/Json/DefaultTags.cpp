/*
 * Keeps a fixed table of tags, built on first call, and finds a row by name.
 */
#include "Json/DefaultTags.h"

namespace Ondrel::JuceOndrelLib {

namespace {
JsonData::Tag Make(int32_t idx, const char* name, const char* colour, bool showInMenu)
{
    // The values follow Tag's field order: version 1, one text for both names, no presets.
    return {1, idx, name, name, colour, showInMenu, {}};
}
} // namespace

const std::array<JsonData::Tag, 7>& DefaultTags()
{
    static const std::array<JsonData::Tag, 7> tags = {
        Make(0, "Red", "E41D1D", true),      Make(1, "Orange", "CE6300", true), Make(2, "Yellow", "FFB628", true),
        Make(3, "Green", "2C8F06", false),   Make(4, "Blue", "0087CC", false),  Make(5, "Purple", "A751FF", false),
        Make(6, "Gray", "888888", false)};
    return tags;
}

const JsonData::Tag* FindDefaultTag(const std::string& name)
{
    // Case matters: "red" finds nothing. A found row stays valid, as the table is static.
    for (const JsonData::Tag& tag : DefaultTags())
        if (tag.name == name)
            return &tag;
    return nullptr;
}

} // namespace Ondrel::JuceOndrelLib
