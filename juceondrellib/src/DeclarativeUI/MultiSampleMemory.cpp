/*
 * Makes sample memory objects from XML nodes: both Create methods read the title and index through
 * ReadIdentity and differ only in the class they build.
 */
#include "DeclarativeUI/MultiSampleMemory.h"

#include "DeclarativeUI/SShared.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"

#include <climits>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

std::pair<std::string, int> MultiSampleMemory::ReadIdentity(const rapidxml::xml_node<char>* node, SShared& shared)
{
    // Only the index goes through the required-attribute reader, which is also given the numeric
    // constants.
    return {XMLUtils::GetAttributeString(shared, "title", node, nullptr, {}),
            XMLUtils::GetRequiredAttribute<int>("memory-index", node, nullptr, shared.mNumericConstants, INT_MAX, {})};
}

std::unique_ptr<MultiSampleMemory> MultiSampleMemory::Create(const rapidxml::xml_node<char>* node, SShared& shared)
{
    auto [name, index] = ReadIdentity(node, shared);
    return std::make_unique<MultiSampleMemory>(std::move(name), index);
}

std::unique_ptr<MultiSampleMemory> SwappableSampleMemory::Create(const rapidxml::xml_node<char>* node,
                                                                 SShared& shared)
{
    auto [name, index] = ReadIdentity(node, shared);
    // The swappable kind is handed back through a base class pointer, so callers hold both kinds
    // the same way.
    return std::make_unique<SwappableSampleMemory>(std::move(name), index);
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
