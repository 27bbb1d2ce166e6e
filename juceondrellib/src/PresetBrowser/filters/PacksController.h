#pragma once

#include "SmartFilledController.h"

#include <cstdint>
#include <map>
#include <string>

namespace Ondrel::JuceOndrelLib {

// The banks: listed other banks first, factory before user banks, then by
// name, the bank "Factory" last; store banks bring their icon.
class PacksController : public SmartFilledController {
public:
    SqlStatement BuildMatchingNamesQuery(const SqlStatement& joins, const SqlStatement& where,
                                         const std::string& alias, const SqlStatement& extraColumns,
                                         const std::string& prefix) const override;
    // Reads the store products among the banks first.
    void UpdateItems(const SqlStatement& query, bool pruneSelection) override;
    // Copies a store bank's icon to where the lists look for the bank's
    // image (once), then answers as every category does.
    std::string GetItemImagePath(const std::string& name) override;
    // The home list stays empty while the only bank is "Factory".
    void RefreshViews() override;

    const std::map<std::string, int32_t>& GetProductIds() const { return mProductIds; }
    const std::string& GetIconsFolder() const { return mIconsFolder; }

private:
    std::map<std::string, int32_t> mProductIds;
    std::string mIconsFolder;
};

} // namespace Ondrel::JuceOndrelLib
