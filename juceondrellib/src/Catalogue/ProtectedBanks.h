#pragma once

#include <string>

namespace Ondrel::JuceOndrelLib::ProtectedBanks {

// TEMPORARY: the product facts the bank tiles need, until the instrument
// catalogue and sound store provide them: this plug-in's product kind, the
// kind of the effect plug-ins, and the display name of the preset-library host.
inline constexpr int kProductKind = 1;
inline constexpr int kEffectProductKind = 9;
inline constexpr const char* kPresetLibraryHostName = "Polyvane";

// Banks the user may not delete, rename or re-image: the product kind's own
// factory banks, and the preset-library host's factory bank.
bool IsProtected(const std::string& bank, int productKind);

} // namespace Ondrel::JuceOndrelLib::ProtectedBanks
