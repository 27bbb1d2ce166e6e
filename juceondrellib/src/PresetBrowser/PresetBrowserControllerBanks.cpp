// TEMPORARY: the bank operations of the bank tiles, until the browser manages
// banks itself. Renaming and deleting only log: no database or file is touched.
#include "PresetBrowser/PresetBrowserController.h"

#include "CLog.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "Catalogue/ProtectedBanks.h"
#include "PresetBrowser/PresetInfo.h"

#include <algorithm>

namespace Ondrel::JuceOndrelLib {

namespace {
constexpr int kUserBanks = 1;
}

// The index is a position in the list GetBankNames returns at this moment, so it can shift when
// banks come or go. The third name gives 2, an unknown name -1.
int PresetBrowserController::GetBankIndex(const std::string& bank)
{
    const std::vector<std::string> banks = GetBankNames(kUserBanks);
    const auto found = std::find(banks.begin(), banks.end(), bank);
    return found == banks.end() ? -1 : static_cast<int>(found - banks.begin());
}

// Checks the target's bank name and writes nothing but `message`, which is set only on refusal.
// The first failed check decides the text.
bool PresetBrowserController::ChangePresetsNameAndBank(const PresetInfo& target, const PresetInfo& source,
                                                       std::string& message)
{
    if (target.bank.empty()) {
        message = "A bank needs a name.";
        return false;
    }
    // Comes before the comparison with the source, so a protected name is refused even when the
    // bank keeps it.
    if (ProtectedBanks::IsProtected(target.bank, InstrumentCatalogue::OwnCatalogueType())) {
        message = "The name " + target.bank + " is reserved.";
        return false;
    }
    // An unchanged name skips the lookup, since the bank would collide with itself: "Pads" to
    // "Pads" passes, "Pads" to an existing "Keys" is refused.
    if (target.bank != source.bank && BankExists(target.bank)) {
        message = "A bank named " + target.bank + " already exists.";
        return false;
    }
    return true;
}

void PresetBrowserController::RenameBank(const std::string& from, const std::string& to)
{
    OLOG("preset", CLog::kWarning, "renaming banks is not available yet: ", from, " -> ", to);
}

void PresetBrowserController::DeleteBank(const std::string& bank)
{
    OLOG("preset", CLog::kWarning, "deleting banks is not available yet: ", bank);
}

} // namespace Ondrel::JuceOndrelLib
