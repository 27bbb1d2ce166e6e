/*
 * Fills the detail view of a store pack from the record the store controller holds. Opening the
 * view, its update slot and the controller's view-state call lead through UpdatePackInfo to
 * SetPackInfo, which keeps the simple fields in mShown and writes the child components. Price and
 * count have a step of their own that works from the kept fields, so a change of the pack's state
 * can rerun it without a record. The child pointers are looked up after loading; a missing child
 * stays null and is skipped.
 */
#include "widgets/soundstore/PackInfoViewer.h"

#include "log/CException.h"
#include "DeclarativeUI/signals/SignalType.h"
#include "Preset/manager/IPresetManager.h"
#include "SoundStore/SoundStoreController.h"
#include "widgets/filters/SmartFilledComponent.h"
#include "widgets/soundstore/PackIconPath.h"

#include <cmath>
#include <functional>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::SmartComponent;

namespace {

constexpr const char* kFree = "Free";
// The space also ends the last hex escape, which would otherwise run on for as long as hex digits
// follow.
constexpr const char* kCountPrefix = "\xE2\x80\xA2 "; // "• "
constexpr const char* kIconKey = "bg-image";

void SetTextOf(SmartComponent* component, const std::string& text)
{
    if (component != nullptr)
        component->SetText(text);
}

} // namespace

// The view owns neither the store nor the preset manager, so both must outlive it.
PackInfoViewer::PackInfoViewer(const std::string& name, SoundStoreController& store, IPresetManager* presetManager)
    : SmartComponent(name), mStore(store), mPresetManager(presetManager)
{
    ISmartComponentListener::name = name + "_Listener";
    RegisterSlot("UpdatePackInfo", DeclarativeUI::e_void_int, std::function<void(int)>([this](int) { UpdatePackInfo(); }));
    RegisterSlot("PackStateChanged", DeclarativeUI::e_void_void, std::function<void()>([this] { UpdatePriceAndCount(); }));
}

PackInfoViewer::~PackInfoViewer() = default;

std::unique_ptr<PackInfoViewer> PackInfoViewer::Create(const rapidxml::xml_node<char>* /*node*/,
                                                       const std::string& name, DeclarativeUI::SShared& /*shared*/,
                                                       IPresetManager* presetManager)
{
    // A dynamic_cast of null yields null, so the one test below covers a missing manager, a
    // missing controller and a controller of another kind.
    auto* store = presetManager == nullptr
                      ? nullptr
                      : dynamic_cast<SoundStoreController*>(presetManager->FindPresetBrowserController());
    if (store == nullptr)
        throw CException("Can't use PackInfoViewer if there's no SoundStoreController !", __FILE__, __LINE__);
    return std::make_unique<PackInfoViewer>(name, *store, presetManager);
}

void PackInfoViewer::UpdateAfterChildrenLoading()
{
    mName = FindChild("Pack Info Name", true);
    mBaseline = FindChild("Pack Info Baseline", true);
    mDescription = FindChild("Pack Info Description", true);
    mShortDescription = FindChild("Pack Info Description Short", true);
    mPrice = FindChild("Pack Info Price", true);
    mCount = FindChild("Pack Info Count", true);
    mIcon = FindChild("Pack Info Icon", true);
    mInstruments = FindChild("Pack Info Instruments", true);
    // Stays null also when the child exists but is not a SmartFilledComponent.
    mInstrumentIcons = dynamic_cast<SmartFilledComponent*>(FindChild("Pack Info Inst Icons", true));
}

void PackInfoViewer::Open()
{
    setVisible(true);
    UpdatePackInfo();
}

void PackInfoViewer::UpdatePackInfo()
{
    SetPackInfo(mStore.GetCurrentPackInfo());
}

void PackInfoViewer::OnPackViewStateChanged(int /*state*/)
{
    UpdatePackInfo();
}

// Without a preset manager no parent counts as own, so SetPackInfo lists an icon for each of them.
// Otherwise one passing test out of the five is enough.
bool PackInfoViewer::IsOwnInstrument(int32_t productId) const
{
    if (mPresetManager == nullptr)
        return false;
    const int id = static_cast<int>(productId);
    return mPresetManager->ProductIdTest1(id) || mPresetManager->ProductIdTest2(id) ||
           mPresetManager->ProductIdTest3(id) || mPresetManager->ProductIdTest4(id) ||
           mPresetManager->ProductIdTest5(id);
}

void PackInfoViewer::SetPackInfo(const PresetPackInfo& record)
{
    // The reset empties the fields that are not copied below. It comes before the copies, so
    // record must not refer to mShown itself.
    mShown = PresetPackInfo{};
    mShown.productId = record.productId;
    mShown.name = record.name;
    mShown.price = record.price;
    mShown.basePrice = record.basePrice;
    mShown.isFree = record.isFree;
    mShown.isCurrentlyFree = record.isCurrentlyFree;
    mShown.discount = record.discount;
    mShown.presetCount = record.presetCount;
    mShown.iconsFolder = record.iconsFolder;
    mShown.baseline = record.baseline;
    SetTextOf(mName, record.name);
    SetTextOf(mBaseline, record.baseline);
    if (mIcon != nullptr && !record.iconsFolder.empty()) {
        // An unchanged icon is not set again (it would reload and repaint).
        const std::string path = GetPackIconPath(record.iconsFolder, record.productId);
        if (mIcon->GetImagePathForKey(kIconKey) != path) {
            if (path.empty())
                mIcon->EraseImage(kIconKey);
            else
                mIcon->SetImagePath(kIconKey, path);
            mIcon->repaint();
        }
    }
    std::string names;
    std::vector<std::string> icons;
    for (const PackParent& parent : record.parents) {
        // The names cover all parents, the icons only those that fail IsOwnInstrument: parents A
        // and B with A own give the text "A, B" and one icon path, that of B.
        names += (names.empty() ? "" : ", ") + parent.name;
        if (!IsOwnInstrument(parent.productId))
            icons.push_back(record.iconsFolder + "/" + std::to_string(parent.productId) + ".png");
    }
    SetTextOf(mInstruments, names);
    if (mInstrumentIcons != nullptr)
        mInstrumentIcons->SetItemNames(icons, false, false);
    mShownCount = record.presetCount;
    // Must follow the assignments above, since it reads mShown and mShownCount and not the record.
    UpdatePriceAndCount();
    LayoutChildren();
    SetTextOf(mDescription, record.description);
    SetTextOf(mShortDescription, record.description);
}

std::string PackInfoViewer::CountText(int32_t count)
{
    return std::to_string(count) + " Sound" + (count > 1 ? "s" : "");
}

void PackInfoViewer::UpdatePriceAndCount()
{
    if (mPrice != nullptr)
        mPrice->SetText(mShown.isFree || mShown.isCurrentlyFree ? std::string(kFree) : mShown.price);
    if (mCount != nullptr) {
        std::string text = CountText(mShownCount);
        if (mPrice != nullptr) {
            const std::string& price = mPrice->GetText();
            if (!price.empty())
                text = kCountPrefix + text;
            // The price text has to be set before this, because its width decides where the count
            // starts. A price at x 100 that is 42.3 wide, at scale 1.5, gives 100 + 43 + 12 = 155.
            // An empty price measures 0 and drops the bullet, but the gap stays.
            const float priceWidth =
                std::ceil(mPrice->Text().GetFont().getStringWidthFloat(juce::String::fromUTF8(price.c_str())));
            const int x = static_cast<int>(static_cast<float>(mPrice->getX()) + priceWidth + kCountGap * GetScale());
            mCount->setTopLeftPosition(x, mCount->getY());
            // Kept by the layouts that follow.
            mCount->StoreRelativeBoundsInParent();
        }
        mCount->SetText(text);
    }
    LayoutChildren();
}

} // namespace Ondrel::JuceOndrelLib
