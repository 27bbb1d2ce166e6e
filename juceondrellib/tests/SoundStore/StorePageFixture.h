#pragma once

// A store controller over a database of its own with filled store tables, its
// preset manager (which records loads, previews and preview stops), and the
// store page built from GUI XML around it: the page's tests, its widgets'
// tests and the builder's tests share it.
#include "MessagePopupTestSupport.h"
#include "ResultListTestSupport.h"
#include "widgets/soundstore/PackTileTestSupport.h"

#include "Preset/data/PresetData.h"
#include "PresetBrowser/controller/PresetLoader.h"
#include "PresetBrowser/database/queries/PresetTexts.h"
#include "Preset/manager/StubPresetManager.h"
#include "PresetBrowser/database/connection/Database.h"
#include "PresetBrowser/database/queries/PresetBrowserModel.h"
#include "SoundStore/SoundStore.h"
#include "SoundStore/SoundStoreController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace OrvexTest {

namespace OJ = Ondrel::JuceOndrelLib;

// The preset manager of the store tests.
class StoreRecorder : public Ondrel::StubPresetManager {
public:
    bool LoadPresetFromInfo(const Ondrel::PresetLoader::PresetToLoadInfo& info) override
    {
        loads.push_back(info.path);
        return true;
    }
    void PlayPreviewFile(const std::string& url) override { previews.push_back(url); }
    void StopPreview() override { ++stops; }
    bool ProductIdTest1(int32_t id) override { return ownProducts.count(id) != 0; }

    std::vector<std::string> loads;
    std::vector<std::string> previews;
    int stops = 0;
    // The product ids the manager's product test accepts (this instrument's own).
    std::set<int32_t> ownProducts;
};

// One store pack row of this instrument.
struct StorePack {
    StorePack(int id, std::string packName, std::string packPrice = "$10", std::string packBasePrice = "$10",
              int free = 0, int fresh = 0, std::string packParents = {})
        : productId(id), name(std::move(packName)), price(std::move(packPrice)), basePrice(std::move(packBasePrice)),
          isFree(free), isNew(fresh), parents(std::move(packParents))
    {
    }
    int productId;
    std::string name;
    std::string price;
    std::string basePrice;
    int isFree;
    int isNew;
    std::string parents;
    std::string iconsFolder = "icons";
};

// The store page with what it looks up among its children, the three badges
// elsewhere in the GUI, and the message popup the grids need.
inline std::string StorePageXml(const std::string& pageChildren = {}, bool withViewport = true)
{
    std::string badges;
    for (const char* badge : {"Left_Panel_SoundStore_New_Packs", "Toolbar_New_Packs", "Store_New_Free_Packs"})
        badges += "<component title='" + std::string(badge) + "' x='0' y='0' w='30' h='16'><label title='" + badge +
                  "_Count' x='0' y='0' w='30' h='16'/></component>";
    // Template drawables are placed relative to the grid as declared: a grid of one tile's size keeps them.
    const std::string grid = " x='10' y='0' w='180' h='90' item-h='90' elem-by-row='1' padding='10'"
                             " text-color='ffffffff' text-color-active='ff40c0ff' notification-color='ffff4060'";
    const std::string viewport =
        withViewport ? "<zoomablecomponent title='Sound Banks Viewport' x='0' y='40' w='200' h='400'"
                       " attached_comp='Sound Banks List' zooming='false'>"
                       "<purchasablepacksfilter title='Sound Banks List'" + grid + "><graphics>" +
                           PackTileDrawables() + "</graphics></purchasablepacksfilter></zoomablecomponent>"
                     : std::string();
    return kMessagePopupXml + badges +
           "<soundstore title='Sound Store' x='0' y='20' w='1000' h='600' bg-color='ff101418'>"
           "<component title='Store Home Page' x='0' y='0' w='600' h='600'>" + viewport +
           "</component>"
           "<component title='Store Pack Page' x='600' y='0' w='400' h='600'>"
           "<storeresultlistheader title='Store PRL Header' x='0' y='0' w='400' h='24'" + kListStyle +
           " display-title='false' text-color='ffffffff' padding-x='0.02'/>"
           "<zoomablecomponent title='Store PRL View' x='0' y='24' w='400' h='300' attached_comp='Store PRL Body'"
           " zooming='false'><storeresultlist title='Store PRL Body' x='0' y='0' w='400' h='100'" + kListStyle +
           " text-color='ffe0e0e0' padding-x='0.02'/></zoomablecomponent>"
           "<component title='Sound Store Comments Container' x='0' y='330' w='400' h='60'>"
           "<label title='Sound Store Preset Comments' x='8' y='0' w='392' h='60' text-color='ffc0c8d0'"
           " text-justify='l'/></component>"
           "</component>" + pageChildren + "</soundstore>";
}

class StorePageFixture : public ::testing::Test {
protected:
    StorePageFixture()
    {
        auto owned = std::make_unique<OJ::SoundStoreController>(mFolder.Path() + "/db.db3", &mManager,
                                                                std::vector<std::string>{"Orvex V3"});
        mStore = owned.get();
        mManager.SetPresetBrowserController(std::move(owned));
        mStore->Initialize(false, false, false);
        mStore->GetModel().AddInstruments({5});
    }

    OJ::Database& Db() { return mStore->GetModel().GetDatabase(); }
    void Execute(const std::string& sql, const Ondrel::JuceOndrelLib::SqlValues& values = {})
    {
        ASSERT_EQ(0, Db().execute(sql, values)) << sql;
    }
    void AddPack(const StorePack& pack)
    {
        Execute("INSERT INTO Purchasable_Packs (product_id, instrument_id, name, baseline, description, issued_on, "
                "price, base_price, is_free, preset_count, icons_folder, parents, discount, is_new, sound_designer) "
                "VALUES (?, 5, ?, ?, ?, '2024-03-01', ?, ?, ?, 12, ?, ?, '', ?, 'Ann')",
                {pack.productId, pack.name, "baseline of " + pack.name, "about " + pack.name, pack.price,
                 pack.basePrice, pack.isFree, pack.iconsFolder, pack.parents, pack.isNew});
    }
    // A preset file of the pack with its row and its product link; its stored path.
    std::string AddPreset(const std::string& name, int productId, const std::string& comment)
    {
        Ondrel::PresetData record;
        record.id.name = name;
        record.id.bank = "Store";
        record.id.instrumentId = 5;
        record.id.type = "Bass";
        record.id.subtype = "Sub";
        record.id.soundDesigner = "Ann";
        record.id.comment = comment;
        record.parameters = {{"CUTOFF", 0.5F}};
        const std::string path = mFolder.Path() + "/Orvex V3/User/Store/" + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        EXPECT_TRUE(Ondrel::PresetData::WritePresetFile(path, record));
        mStore->UpdatePresetInDatabase(record.id, path, 0, true);
        const std::string stored = Ondrel::NormalizePresetPath(path, true);
        Execute("INSERT INTO Preset_ProductIds (preset_key, product_id) SELECT key_id, ? FROM Preset_Id WHERE "
                "file_path = ?",
                {productId, stored});
        return stored;
    }
    // Builds the GUI; false (with the error in Bench().Error()) on a build error.
    bool Build(const std::string& pageChildren = {}, bool withViewport = true)
    {
        mBench = std::make_unique<ButtonBench>(&mManager, 1000, 640);
        if (!mBench->Build(StorePageXml(pageChildren, withViewport)))
            return false;
        page = &mBench->Get<OJ::SoundStore>("Sound Store");
        return true;
    }
    ButtonBench& Bench() { return *mBench; }
    DUI::SmartComponent& Component(const std::string& name) { return mBench->Get<DUI::SmartComponent>(name); }

    juce::ScopedJuceInitialiser_GUI mGui;
    TemporaryFolder mFolder;
    StoreRecorder mManager;
    OJ::SoundStoreController* mStore = nullptr;
    std::unique_ptr<ButtonBench> mBench;
    OJ::SoundStore* page = nullptr;
};

} // namespace OrvexTest
