#pragma once

#include <string>

namespace Ondrel::JuceOndrelLib::ProtectedBanks {

// Banks the user may not delete, rename or re-image: the factory banks of the
// product kind (a catalogue category; 9 for effects), and the preset-library
// host's factory bank.
bool IsProtected(const std::string& bank, int productKind);

} // namespace Ondrel::JuceOndrelLib::ProtectedBanks
