/*
 * Checks names that users give, words the messages for the results, normalises preset paths and
 * forms the texts shown for types and counts. ValidateName yields a code that GetNameErrorMessage
 * turns into a sentence, while kNameExists comes from callers, as no check here looks for
 * duplicates. The functions keep no state of their own.
 */
#include "PresetTexts.h"

#include <cctype>
#include <filesystem>
#include <set>

#include "Catalogue/InstrumentCatalogue.h"
#include "DeclarativeUI/builder/SharedConstants.h"
#include "Catalogue/TypeSubtypeTable.h"
#include "Preset/data/PresetDataId.h"

namespace Ondrel {
namespace {

// The name must not be empty, as front and back are undefined then; ValidateName tests for that
// first.
bool EitherEndIs(const std::string& name, char c)
{
    return name.front() == c || name.back() == c;
}

} // namespace

int ValidateName(const std::string& name)
{
    if (name.empty())
        return kNameEmpty;
    std::string upper = name;
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // bytes of non-ASCII letters can be.
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (JuceOndrelLib::ReservedDeviceNames().count(upper) != 0)
        return kNameReserved;
    if (EitherEndIs(name, ' '))
        return kNameBlankAtEnd;
    if (EitherEndIs(name, '.'))
        return kNameDotAtEnd;
    return kNameValid;
}

std::string GetNameErrorMessage(const std::string& kind, int code)
{
    const std::string start = "This " + kind;
    switch (code) {
    case kNameValid: return {};
    case kNameEmpty: return start + " name cannot be empty.";
    case kNameBlankAtEnd: return start + " name cannot start or end with a " + "space.";
    case kNameDotAtEnd: return start + " name cannot start or end with a " + "dot.";
    case kNameReserved: return start + " name cannot be used because it's reserved by the system.";
    case kNameExists: return start + " already exists.";
    default: return start + " name is not allowed.";
    }
}

std::string NormalizePresetPath(const std::string& path, bool resolveExisting)
{
    std::error_code error;
    // canonical fails for a missing file, which gives the path back as it came; weakly_canonical
    // resolves the part that exists and tidies the rest.
    const std::filesystem::path normal =
        resolveExisting ? std::filesystem::canonical(path, error) : std::filesystem::weakly_canonical(path, error);
    return error ? path : normal.string();
}

std::vector<std::string> GetStandardTypeNames()
{
    std::vector<std::string> names;
    for (const auto& [type, subtypes] : TypeSubtypeTable::ForOwnKind())
        names.push_back(type);
    return names;
}

std::string GetTypeColumnText(int typeDisplayMode, const PresetDataId& identity)
{
    const std::string& subtype = identity.subtype;
    const std::string& type = identity.type;
    std::string text = subtype.empty() ? type : subtype;
    // Effects stop here, so neither the "Other" wording nor mode 2 applies to them.
    if (InstrumentCatalogue::OwnIsEffect())
        return text;
    if (subtype == "Other")
        text = "Other " + type;
    // Mode 2 replaces the text chosen above: type "Pad" with subtype "Other" gives "Pad > Other"
    // here and "Other Pad" in other modes.
    if (typeDisplayMode == 2)
        text = type + " > " + subtype;
    return text;
}

std::string PresetCountText(long long count)
{
    return std::to_string(count) + (count == 1 ? " preset" : " presets");
}

} // namespace Ondrel
