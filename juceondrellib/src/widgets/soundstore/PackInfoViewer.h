#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "SoundStore/IPackInfoView.h"
#include "SoundStore/StoreRecords.h"
#include "xml/XmlForward.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Ondrel {
class IPresetManager;
}

namespace Ondrel::JuceOndrelLib {

class SmartFilledComponent;
class SoundStoreController;

// The store page's details of the shown pack: name, baseline, description,
// price, number of sounds, icon and the instruments it is made for with
// their icons, in named children of the GUI file (each optional). It reads
// no database: the store controller hands it the pack's record. Message
// thread only.
class PackInfoViewer : public DeclarativeUI::SmartComponent,
                       public DeclarativeUI::ISmartComponentListener,
                       public IPackInfoView {
public:
    // Horizontal room between the price and the count, in design units.
    static constexpr float kCountGap = 8.0f;

    PackInfoViewer(const std::string& name, SoundStoreController& store, IPresetManager* presetManager);
    ~PackInfoViewer() override;

    // The creator of "pack-info-viewer"; throws Ondrel::CException without a store controller.
    static std::unique_ptr<PackInfoViewer> Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                  DeclarativeUI::SShared& shared, IPresetManager* presetManager);

    void UpdateAfterChildrenLoading() override;
    // Shows the view and the store controller's current pack.
    void Open() override;
    bool GetBoolAttributeFlag() const override { return false; }

    // Shows the store controller's current pack ("UpdatePackInfo").
    void UpdatePackInfo() override;
    // The controller showed a pack or none: the view follows its current pack.
    void OnPackViewStateChanged(int state) override;
    void SetPackInfo(const PresetPackInfo& record);
    // The price and count texts from the kept fields ("PackStateChanged").
    void UpdatePriceAndCount();

    // "1 Sound", "0 Sound", "2 Sounds".
    static std::string CountText(int32_t count);
    const PresetPackInfo& GetShownPack() const { return mShown; }

private:
    bool IsOwnInstrument(int32_t productId) const;

    SoundStoreController& mStore;
    IPresetManager* mPresetManager;
    SmartComponent* mName = nullptr;
    SmartComponent* mBaseline = nullptr;
    SmartComponent* mDescription = nullptr;
    SmartComponent* mShortDescription = nullptr;
    SmartComponent* mPrice = nullptr;
    SmartComponent* mCount = nullptr;
    SmartComponent* mIcon = nullptr;
    SmartComponent* mInstruments = nullptr;
    SmartFilledComponent* mInstrumentIcons = nullptr;
    // The shown pack's fields (its parents and texts are not kept).
    PresetPackInfo mShown;
    int32_t mShownCount = 0;
};

} // namespace Ondrel::JuceOndrelLib
