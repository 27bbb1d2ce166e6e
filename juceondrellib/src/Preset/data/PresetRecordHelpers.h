#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>

#include "files/VersionNumber.h"

namespace Ondrel {

class PresetData;
class PresetDataId;

// Small look-ups over the parts of a record: part 0 is the record itself,
// part n its slot identity n-1. A part beyond the slots is logged ("Cannot
// get instrument on slot ...") and answers 0 or an empty text.
int GetSlotInstrumentId(const PresetData& record, unsigned part);
std::string GetSlotInstrumentVersion(const PresetData& record, unsigned part);
// The first three numbers of the part's version text (zeros when empty).
VersionNumber GetSlotInstrumentVersionNumber(const PresetData& record, int part);

// A multi-part host record takes its part fields (instruments, variations,
// versions) from its first two slots; other records are left alone.
void SetSlotInstrumentFields(PresetData& record);

// The description of a preset attached to statistics events: "path", and for
// a user preset "preset_name", "type_name", "instrument_name"; with
// `modified` also "preset_modified" "1". All values are strings.
nlohmann::json MakePresetDescriptionJson(const PresetDataId& identity, bool modified);

} // namespace Ondrel
