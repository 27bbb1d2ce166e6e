/*
 * Checks a typed preset identity in a fixed order and answers with the first failure, worded for a
 * message box. The full check tests for missing fields and then hands over to the name check,
 * which can also be called alone.
 */
#include "PresetSaveValidation.h"

#include <cctype>

#include "IPresetManager.h"
#include "PresetBrowser/database/queries/PresetTexts.h"

namespace Ondrel {
namespace {

SaveValidationResult Refused(std::string title, std::string message)
{
    return {false, std::move(title), std::move(message)};
}

std::string Lower(const std::string& text)
{
    std::string lower = text;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which bytes above 127 have where char is signed.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

} // namespace

SaveValidationResult ValidatePresetSave(IPresetManager& manager, const PresetDataId& identity)
{
    const char* const kMissing = "Missing information";
    if (identity.name.empty())
        return Refused(kMissing, "Preset's name is mandatory");
    if (identity.soundDesigner.empty())
        return Refused(kMissing, "Author's name is mandatory");
    if (identity.bank.empty())
        return Refused(kMissing, "Bank's name is mandatory");
    if (identity.type.empty())
        return Refused(kMissing, "Type's name is mandatory");
    return ValidatePresetSaveNames(manager, identity);
}

SaveValidationResult ValidatePresetSaveNames(IPresetManager& manager, const PresetDataId& identity)
{
    // Compared in lower case, so "Factory" and "FACTORY" are refused too, while the message shows
    // the bank as typed.
    if (!manager.IsSoundDesignMode() && Lower(identity.bank) == "factory")
        return Refused("Reserved bank name", identity.bank + " is a reserved bank name");
    if (const int code = ValidateName(identity.bank); code != kNameValid)
        return Refused("Action canceled", GetNameErrorMessage("bank", code));
    if (const int code = ValidateName(identity.name); code != kNameValid)
        return Refused("Action canceled", GetNameErrorMessage("preset", code));
    // A default result has ok set to true and empty texts.
    return {};
}

} // namespace Ondrel
