/*
 * Turns an "engine_cache" node into an object that only holds settings for others to read. Create
 * reads the overall limit, gathers one demand per audio processor from the "instrument" children,
 * then works out the transition kind and the async wait flag. The constructor stores these without
 * checking them, so the checks on names and kinds happen in Create.
 */
#include "Actions/EngineCache.h"

#include "log/CException.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "OndrelProcessor/content/ProcessorDescriptors.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"

#include <climits>
#include <string>

namespace Ondrel::WrapperLib {
namespace {

using Node = rapidxml::xml_node<char>;
using SShared = JuceOndrelLib::DeclarativeUI::SShared;

// A missing attribute reads as false, so both switches of the node are off unless written.
bool ReadOptionalBool(const Node& node, const char* name, const SShared& shared)
{
    const rapidxml::xml_attribute<char>* attribute = node.first_attribute(name);
    return attribute != nullptr && XMLUtils::ReadBoolAttribute(attribute, "engine_cache", shared);
}

// The match is exact, including case; any other text throws rather than falling back to a default.
int TransitionKind(const std::string& text)
{
    if (text == "switch_at_first_note")
        return EngineCache::kSwitchAtFirstNote;
    if (text == "play_both")
        return EngineCache::kPlayBoth;
    if (text == "auto")
        return EngineCache::kAutoTransition;
    throw CException("EngineCache: unknown preset transition kind: \"" + text + "\"", __FILE__, __LINE__);
}

} // namespace

EngineCache::EngineCache(EngineCounts counts, uint32_t maxCount, int transitionKind, bool waitForAsyncLoad)
    : mEngineCounts(std::move(counts)), mMaxCount(maxCount), mTransitionKind(transitionKind),
      mWaitForAsyncLoad(waitForAsyncLoad)
{
}

std::unique_ptr<EngineCache> EngineCache::Create(const rapidxml::xml_node<char>& node, BaseController* /*controller*/,
                                                 SShared& shared)
{
    Node& element = const_cast<Node&>(node);
    const auto maxCount = XMLUtils::GetRequiredAttribute<unsigned>("max_count", &element, nullptr,
                                                                   shared.mNumericConstants, UINT_MAX, "engine_cache");
    EngineCounts counts;
    JuceOndrelLib::DeclarativeUI::UIBuilderUtils::ForEachChildNode(
        &element, shared, "instrument",
        [&](Node* instrument) {
            const std::string name = XMLUtils::GetRequiredAttributeString(shared, "name", instrument);
            const ProcessorDescriptor& processor =
                CSingleton<ProcessorDescriptors>::GetInstance()->FindByInstanceNameOrFallback(name);
            // An id of -1 marks a name without a processor; it must not become a key of the
            // counts.
            if (processor.mId == -1)
                throw CException("Instrument name '" + name + "' not linked to an audio processor.", __FILE__,
                                 __LINE__);
            // The first mention of a processor creates a default entry, and instruments that share
            // a processor share that entry. An attribute left out keeps the value already there:
            // if one instrument gives min_count 2 and the next only max_count 4, the entry ends
            // with 2 and 4.
            EngineCacheDemand& demand = counts[processor.mId];
            demand.mMinCount = XMLUtils::GetAttribute<unsigned>("min_count", instrument, nullptr,
                                                                shared.mNumericConstants, demand.mMinCount, UINT_MAX);
            demand.mMaxCount = XMLUtils::GetAttribute<unsigned>("max_count", instrument, nullptr,
                                                                shared.mNumericConstants, demand.mMaxCount, UINT_MAX);
        },
        0);
    // transition_kind is read only when smooth_transition is on; otherwise the kind stays
    // kNoTransition and even an unknown text goes unnoticed. Smooth transition without a kind
    // means "auto".
    int kind = kNoTransition;
    if (ReadOptionalBool(element, "smooth_transition", shared))
        kind = TransitionKind(XMLUtils::GetAttributeString(shared, "transition_kind", &element, nullptr, "auto"));
    const bool wait = ReadOptionalBool(element, "wait_for_async_load", shared);
    return std::make_unique<EngineCache>(std::move(counts), maxCount, kind, wait);
}

} // namespace Ondrel::WrapperLib
