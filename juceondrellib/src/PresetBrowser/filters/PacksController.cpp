/*
 * Lists the packs with the factory bank last and supplies their images. UpdateItems first looks up
 * the store products whose names the query finds, keeping their ids and icon folder.
 * GetItemImagePath later uses these to copy a missing icon into a view's image folder before the
 * base class resolves the path. RefreshViews fills the ordinary lists and the separate home view,
 * which may be null.
 */
#include "PacksController.h"

#include "Catalogue/PresetTaxonomy.h"
#include "images/OndrelImageManager.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "widgets/filters/SimpleFilledComponent.h"

#include <cstdlib>
#include <filesystem>
#include <utility>

namespace Ondrel::JuceOndrelLib {
namespace {

struct ProductRows {
    std::map<std::string, int32_t>* productIds;
    std::string* iconsFolder;
};

int CollectProduct(void* user, int columnCount, char** texts, char** /*names*/)
{
    auto* rows = static_cast<ProductRows*>(user);
    if (columnCount < 3 || rows->productIds->size() >= SmartFilledController::kMaxRows)
        return 0;
    if (texts[0] != nullptr && texts[1] != nullptr)
        (*rows->productIds)[texts[0]] = static_cast<int32_t>(std::strtol(texts[1], nullptr, 10));
    // Each row with a folder overwrites the last, so one folder serves all products; when no row
    // has one, the earlier value stays.
    if (texts[2] != nullptr)
        *rows->iconsFolder = texts[2];
    return 0;
}

// A bank name read from a preset file names an image file: it must stay one
// component of the image folder.
bool IsSinglePathComponent(const std::string& name)
{
    return !name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." && name != "..";
}

} // namespace

SqlStatement PacksController::BuildMatchingNamesQuery(const SqlStatement& joins, const SqlStatement& where,
                                                      const std::string& alias, const SqlStatement& extraColumns,
                                                      const std::string& prefix) const
{
    SqlStatement query = NamesQueryFrame(prefix, "SELECT DISTINCT p.name AS packname ", extraColumns, joins, where);
    query += " ORDER BY packname = '";
    // The comparison yields 1 for the factory bank and 0 for the others, so ascending order puts
    // it at the end.
    query += PresetTaxonomy::FactoryBank;
    query += "' ASC, LOWER(" + alias + ".factory) DESC, LOWER(p.name) ASC";
    return query;
}

void PacksController::UpdateItems(const SqlStatement& query, bool pruneSelection)
{
    mProductIds.clear();
    if (PresetBrowserController* owner = GetOwner()) {
        SqlStatement products("SELECT DISTINCT pp.name, pp.product_id, pp.icons_folder FROM Purchasable_Packs pp  "
                              "WHERE pp.name IN (");
        // The names query becomes the IN subquery, so it has to select exactly one column.
        products += query;
        products += ");";
        ProductRows rows{&mProductIds, &mIconsFolder};
        owner->GetModel().GetDatabase().execute(products, CollectProduct, &rows);
    }
    SmartFilledController::UpdateItems(query, pruneSelection);
}

std::string PacksController::GetItemImagePath(const std::string& name)
{
    const auto product = mProductIds.find(name);
    if (product != mProductIds.end() && !mIconsFolder.empty() && IsSinglePathComponent(name)) {
        namespace fs = std::filesystem;
        // The folder and file name are simply joined, so the folder must end with a separator:
        // "icons/" and product 42 give "icons/42.png".
        const fs::path source = mIconsFolder + std::to_string(product->second) + ".png";
        for (const SimpleFilledComponent* view : mViews) {
            if (view->mImagePath.empty())
                continue;
            std::error_code error;
            if (!fs::exists(source, error))
                continue;
            const std::string folder = OndrelImageManager::GetInstance()->ExpandImagePath(view->mImagePath);
            if (folder.empty())
                continue;
            const fs::path target = folder + name + ".png";
            // An existing image is kept, so the copy is made once per folder. The error code
            // overloads report failure without throwing, and the base lookup below runs either
            // way.
            if (!fs::exists(target, error))
                fs::copy_file(source, target, error);
        }
    }
    return SmartFilledController::GetItemImagePath(name);
}

void PacksController::RefreshViews()
{
    CountViewRefresh();
    for (SimpleFilledComponent* view : mViews) {
        view->SetItemNames(mItems, false, true);
        view->EmitTitleColour();
    }
    if (mHomeView != nullptr) {
        // When the factory bank is the only pack, the home view gets an empty list while the other
        // views still show it.
        const bool onlyFactory = mItems.size() == 1 && mItems.front() == PresetTaxonomy::FactoryBank;
        mHomeView->SetItemNames(onlyFactory ? std::vector<std::string>() : mItems, false, true);
    }
}

} // namespace Ondrel::JuceOndrelLib
