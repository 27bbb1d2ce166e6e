#include "Catalogue/ProtectedBanks.h"

#include <algorithm>
#include <array>

namespace Ondrel::JuceOndrelLib::ProtectedBanks {

bool IsProtected(const std::string& bank, int productKind)
{
    static const std::array<const char*, 4> kEffectBanks{"Factory", "Mono", "Stereo", "MonoToStereo"};
    static const std::array<const char*, 2> kInstrumentBanks{"Factory", "Vintage Factory"};
    const auto is = [&bank](const char* name) { return bank == name; };
    const bool own = productKind == kEffectProductKind ? std::any_of(kEffectBanks.begin(), kEffectBanks.end(), is)
                                                       : std::any_of(kInstrumentBanks.begin(), kInstrumentBanks.end(), is);
    return own || bank == std::string(kPresetLibraryHostName) + " Factory";
}

} // namespace Ondrel::JuceOndrelLib::ProtectedBanks
