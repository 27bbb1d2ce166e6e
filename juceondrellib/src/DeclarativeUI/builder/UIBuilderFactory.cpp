// The widget factory: a tag's creator chosen by the tag's hash.
#include "threads/CSingleton.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "DeclarativeUI/views/IWindowResizer.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "UIBuilder.h"
#include "UIBuilderTagTable.h"
#include "widgets/windows/LoggerOutputView.h"
#include "widgets/sliders/core/ISlider.h"
#include "widgets/sliders/core/Sliders.h"

#include <algorithm>
#include <array>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

namespace {

constexpr std::string_view kIvorine = "Ivorine V";
constexpr std::string_view kZorvan = "Zorvan V";

// Catalogue entries whose GUIs build their own widgets with a children flag.
constexpr std::array<uint32_t, 9> kCustomChildrenProducts{47, 71, 77, 78, 82, 84, 86, 96, 101};

std::unique_ptr<SmartComponent> PlainWithoutChildren(const std::string& name, bool& buildChildren)
{
    buildChildren = false;
    return std::make_unique<SmartComponent>(name);
}

} // namespace

SmartComponent* UIBuilder::CreateCustomComponentWithChildrenFlag(rapidxml::xml_node<char>* /*node*/,
                                                                 const std::string& /*name*/, bool& buildChildren)
{
    buildChildren = true;
    return nullptr;
}

bool UIBuilder::CreateSlider(SmartComponent*& out, rapidxml::xml_node<char>* node, const std::string& tag,
                             const std::string& name)
{
    if (tag != "slider" && tag != "softbar" && !Sliders::IsSliderViewName(tag))
        return false;
    out = Sliders::CreateSliderFromXml(node, name, GetMidiAssignmentManager(), mShared).release();
    return true;
}

SmartComponent* UIBuilder::CreateComponentFromTag(rapidxml::xml_node<char>* node, const std::string& tag,
                                                  const std::string& name, bool& buildChildren)
{
    const TagRow* row = tag.empty() ? nullptr : TagTable::Find(TagTable::Hash(tag));
    if (row == nullptr) {
        SmartComponent* slider = nullptr;
        if (CreateSlider(slider, node, tag, name)) {
            buildChildren = false;
            return slider;
        }
        if (!mInstrumentName.empty()) {
            const uint32_t product = InstrumentCatalogue::GetIdFromFullName(mInstrumentName);
            if (std::find(kCustomChildrenProducts.begin(), kCustomChildrenProducts.end(), product) !=
                kCustomChildrenProducts.end())
                return CreateCustomComponentWithChildrenFlag(node, name, buildChildren);
        }
        return CreateCustomComponent(node, name);
    }

    const bool slotView = mShared.mSlotIndex != 0;
    const bool ivorineSlot = slotView && mInstrumentName == kIvorine;
    const CreatorArgs args{*this, node, name, *row};
    ComponentCreator creator = row->creator;
    switch (row->rule) {
    case TagRule::kSlotPlain:
        if (slotView)
            return PlainWithoutChildren(name, buildChildren).release();
        break;
    case TagRule::kIvorinePlain:
        if (ivorineSlot)
            return PlainWithoutChildren(name, buildChildren).release();
        break;
    case TagRule::kIvorineAlternate:
        if (ivorineSlot && row->alternate != nullptr)
            creator = row->alternate;
        break;
    case TagRule::kSampleMemory:
        // Its creator takes the memory; a missing "memory-index" fails here.
        GetSampleMemoryFromNode(node);
        break;
    case TagRule::kBrowserToolbar:
        if (!slotView) {
            if (SmartComponent* custom = CreateCustomComponent(node, name))
                return custom;
        } else if (mInstrumentName == kZorvan) {
            buildChildren = false;
        }
        break;
    default:
        break;
    }

    std::unique_ptr<SmartComponent> component = creator(args);
    if (row->notes & kNoChildren)
        buildChildren = false;
    switch (row->rule) {
    case TagRule::kWindowResizer:
        if (auto* resizer = dynamic_cast<IWindowResizer*>(component.get()))
            mResolutionListeners.push_back(resizer);
        break;
    case TagRule::kSampleMissingPopup:
        mSampleMissingPopup = component.get();
        break;
    case TagRule::kTutoZoneSelection:
        mTutoZoneSelection = component.get();
        break;
    case TagRule::kLogger:
        // The view replaces any sink installed before and takes itself off when deleted.
        if (auto* view = dynamic_cast<LoggerOutputView*>(component.get()))
            CSingleton<CLog>::GetInstance()->SetOutput(view);
        break;
    default:
        break;
    }
    return component.release();
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
