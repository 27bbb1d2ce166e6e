#pragma once

#include <string>
#include <vector>

namespace Ondrel {

class PresetDataId;

// Small text operations on user-given names and preset identities, shared by
// the preset database, the browser and the preset files. None touches the
// database; all may run on any thread.

// Result codes of ValidateName (5 is the callers' "already exists").
enum NameCheck : int {
    kNameValid = 0,
    kNameEmpty = 1,
    kNameBlankAtEnd = 2,
    kNameDotAtEnd = 3,
    kNameReserved = 4,
    kNameExists = 5,
};

// The check of a name given to a bank, preset, tag, playlist or song: empty,
// reserved by the system (upper-cased whole name), a blank or a dot at
// either end, in this order.
int ValidateName(const std::string& name);
// The message for a code; `kind` names what is being named ("bank").
std::string GetNameErrorMessage(const std::string& kind, int code);

// With resolveExisting: the canonical path of an existing file; without: the
// weakly canonical path. A file-system error gives the path back unchanged.
std::string NormalizePresetPath(const std::string& path, bool resolveExisting);

// A count of presets in proper number: "1 preset", "0 presets", "2 presets".
std::string PresetCountText(long long count);

// The standard type names of this plug-in's kind, ascending.
std::vector<std::string> GetStandardTypeNames();
// The text of a result list's type column (mode 2: "Type > Subtype").
std::string GetTypeColumnText(int typeDisplayMode, const PresetDataId& identity);

} // namespace Ondrel
