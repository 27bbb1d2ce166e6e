/*
 * Passes the value of one source parameter on to one or more destinations, in a mode fixed at
 * creation. Create chooses block mode when the node has children; otherwise it stores the single
 * destination as the only block. UpdateViewFromModel receives parameter changes and sends a source
 * change to SplitSource or Forward, and a destination change to UpdateViewWhenChildrenChange if
 * that option is on. Source and destinations are bound in block order with the source first, and
 * both block loops rely on this to match blocks with controllers.
 */
#include "DataDispatcher.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLDoubleAttributes.h"
#include "Utils/XMLNumericAttributes.h"
#include "actions/params/ActionAttributes.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::IParameterController;

namespace {

const char* const kDispatchTooManyBlocks = "Data Dispatcher : there is more target blocks than available data !";

unsigned int DispatchParameterOf(const rapidxml::xml_node<char>* node, const std::string& name, const char* attribute,
                         DeclarativeUI::SShared& shared)
{
    return static_cast<unsigned int>(
        DeclarativeUI::ParametersAttributes::GetParameterAttribute(node, name, node->first_attribute(attribute), shared)
            .id);
}

// An absent attribute gives the fallback. The value is copied by its length because rapidxml text
// need not be zero-terminated.
float DispatchFloatOf(const rapidxml::xml_node<char>* node, const char* name, float fallback)
{
    const auto* attribute = node->first_attribute(name);
    return attribute == nullptr ? fallback : std::stof(std::string(attribute->value(), attribute->value_size()));
}

} // namespace

// Appends to both vectors in step, so that a block and its check value share an index. SplitSource
// depends on this pairing.
void DataDispatcher::GetDispatchDataBlocks(rapidxml::xml_node<char>* node, const std::string& name,
                                           DeclarativeUI::SShared& shared, Blocks& blocks,
                                           std::vector<unsigned char>& checkValues)
{
    const auto& constants = shared.mNumericConstants;
    DeclarativeUI::UIBuilderUtils::ForEachChildNode(
        node, shared, "",
        [&](rapidxml::xml_node<char>* child) {
            const std::string tag(child->name(), child->name_size());
            if (tag != "data_block")
                throw Ondrel::CException("[DATA DISPATCHER] Unknown node " + tag, __FILE__, __LINE__);
            // Negative sizes are no blocks: refused as the reader refuses sizes above its maximum.
            const int skip = XMLUtils::GetAttribute<int>("skip", child, nullptr, constants, 0, INT_MAX);
            if (skip < 0)
                throw Ondrel::CException("attribute skip too small: " + std::to_string(skip), __FILE__, __LINE__);
            // A non-zero skip makes the whole node a gap: its forward_to, block_size and
            // check_value are not read. The 1 pushed here only keeps the vectors aligned, since
            // gaps have no check. A skip of 0 falls through to an ordinary block.
            if (skip != 0) {
                blocks.emplace_back(kGap, skip);
                checkValues.push_back(1);
                return;
            }
            const unsigned int destination = DispatchParameterOf(child, name, "forward_to", shared);
            const int size = XMLUtils::GetAttribute<int>("block_size", child, nullptr, constants, 4, INT_MAX);
            if (size < 1)
                throw Ondrel::CException("attribute block_size too small: " + std::to_string(size), __FILE__,
                                         __LINE__);
            blocks.emplace_back(destination, size);
            // The maximum of 255 makes the value fit the unsigned char. Later only zero or
            // non-zero matters: zero sends a 4-byte value even when the destination already holds
            // it.
            checkValues.push_back(static_cast<unsigned char>(
                XMLUtils::GetUnsignedAttributeWithMax("check_value", child, nullptr, constants, 1, 255)));
        },
        0);
}

DataDispatcher* DataDispatcher::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                       DeclarativeUI::SShared& shared)
{
    const auto source = static_cast<unsigned int>(
        DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param").paramId);
    Blocks blocks;
    std::vector<unsigned char> checkValues;
    const bool hasBlocks = node->first_node() != nullptr;
    if (hasBlocks) {
        GetDispatchDataBlocks(node, name, shared, blocks, checkValues);
    } else {
        // Forward uses only the destination id of this entry; the size and the check value just
        // complete the pair.
        blocks.emplace_back(DispatchParameterOf(node, name, "forward_to", shared), 4);
        checkValues.push_back(1);
    }
    Options options;
    // -1 stands for "no condition", so a condition on the value -1 can't be expressed.
    options.ifDestEquals = DispatchFloatOf(node, "if_dest_equals", -1.0f);
    options.destOffset = DispatchFloatOf(node, "dest_offset", 0.0f);
    options.buildDataWhenChildrenChanged =
        ActionAttributes::ReadBool(node, shared, "build_data_when_children_changed", false);
    return new DataDispatcher(name, shared.mGenerator, source, hasBlocks, std::move(blocks), std::move(checkValues),
                              options);
}

// Gaps get no entry, so block index and entry index drift apart. Source 3 with blocks (7, 4
// bytes), (gap, 2 bytes), (9, 1 byte) gives {3, 7, 9}: the third block is entry 2. A destination
// used by two blocks is listed twice, which keeps the count right.
std::vector<DeclarativeUI::ParamId> DataDispatcher::BoundIds(unsigned int source, const Blocks& blocks)
{
    std::vector<DeclarativeUI::ParamId> ids{source};
    for (const auto& [id, size] : blocks)
        if (id != kGap)
            ids.push_back(id);
    return ids;
}

// The base class is initialised first, so BoundIds reads the blocks parameter before it is moved
// into mBlocks. Moving it any earlier would bind the source alone.
DataDispatcher::DataDispatcher(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                               unsigned int sourceParamId, bool hasBlocks, Blocks blocks,
                               std::vector<unsigned char> checkValues, const Options& options)
    : IViewControlled(generator, BoundIds(sourceParamId, blocks), nullptr),
      mSourceParamId(sourceParamId),
      mHasBlocks(hasBlocks),
      mBlocks(std::move(blocks)),
      mCheckValues(std::move(checkValues)),
      mIfDestEquals(options.ifDestEquals),
      mDestOffset(options.destOffset),
      mBuildDataWhenChildrenChanged(options.buildDataWhenChildrenChanged)
{
    this->name = name;
    // Missing check values become 1, so mCheckValues can be indexed with any block index.
    mCheckValues.resize(mBlocks.size(), 1);
}

IParameterController* DataDispatcher::DestinationAt(std::size_t entry) const
{
    return entry < GetEntries().size() ? GetEntries()[entry].controller.get() : nullptr;
}

void DataDispatcher::UpdateViewFromModel(DeclarativeUI::ParamId id)
{
    // Writing to a bound parameter can lead back here. Dropping such nested calls stops a split
    // from starting a rebuild, which would write the source and start another split.
    if (mUpdating)
        return;
    mUpdating = true;
    if (id == mSourceParamId) {
        if (mHasBlocks)
            SplitSource();
        else
            Forward();
    } else if (mHasBlocks && mBuildDataWhenChildrenChanged) {
        UpdateViewWhenChildrenChange();
    }
    mUpdating = false;
}

void DataDispatcher::SplitSource()
{
    const IParameterController* source = FindParameterController(mSourceParamId);
    if (source == nullptr)
        return;
    const auto [data, size] = source->GetData();
    const auto* bytes = static_cast<const unsigned char*>(data);
    // A null pointer or a negative size counts as an empty blob, so the first block already fails
    // the length check.
    const std::size_t available = bytes == nullptr ? 0 : static_cast<std::size_t>(std::max(size, 0));
    std::size_t position = 0;
    // Entry 0 is the source. The counter moves on for each block that is no gap, even when its
    // controller is null, so later blocks keep their own destinations.
    std::size_t entry = 1;
    for (std::size_t b = 0; b < mBlocks.size(); ++b) {
        const auto [destinationId, blockSize] = mBlocks[b];
        const auto length = static_cast<std::size_t>(blockSize);
        // Gaps need their bytes too. Blocks before the short one have already been delivered: with
        // 6 bytes and two 4-byte blocks, the first is sent and the second, which would end at 8,
        // stops the loop.
        if (position + length > available) {
            OLOG(kLogCategory, CLog::kError, kDispatchTooManyBlocks);
            return;
        }
        if (destinationId != kGap) {
            if (IParameterController* destination = DestinationAt(entry++)) {
                // The length alone decides the format, so a 4-byte block is read as a float and a
                // 1-byte block as a fraction, whatever the destination. The memcpy is needed
                // because an earlier block of odd size can leave the float unaligned.
                if (length == 4) {
                    float value = 0.0f;
                    std::memcpy(&value, bytes + position, sizeof value);
                    if (mCheckValues[b] == 0 || destination->GetValue() != value)
                        destination->SetValue(false, value);
                } else if (length == 1) {
                    // Maps 0 to 255 onto 0 to 1, so byte 128 gives about 0.502. This branch and
                    // the raw one send without comparing first; check_value has no effect on them.
                    destination->SetValue(true, static_cast<float>(bytes[position]) * 0.003921569f);
                } else {
                    destination->SetData(bytes + position, blockSize, false);
                }
            }
        }
        position += length;
    }
}

void DataDispatcher::Forward()
{
    const IParameterController* source = FindParameterController(mSourceParamId);
    IParameterController* destination = FindParameterController(mBlocks.front().first);
    if (source == nullptr || destination == nullptr)
        return;
    // For a discrete destination, the condition, the offset and the comparison all work on item
    // indices. Otherwise they use plain values, and the offset is ignored.
    if (destination->IsDiscrete()) {
        const int current = destination->GetItemIndex();
        if (mIfDestEquals != -1.0f && mIfDestEquals != static_cast<float>(current))
            return;
        // The cast drops the fraction of the offset: 1.9 adds one step and -0.5 adds none.
        const int wanted = source->GetItemIndex() + static_cast<int>(mDestOffset);
        if (wanted == current)
            return;
        const int items = destination->GetItemCount();
        // Turns an index into a position between 0 and 1: index 2 of 5 items gives 2 / 4 = 0.5. A
        // single item has no steps, so it gets 0 instead of a division by zero.
        destination->SetValue(false, items == 1 ? 0.0f : static_cast<float>(wanted) / static_cast<float>(items - 1));
        return;
    }
    if (mIfDestEquals != -1.0f && mIfDestEquals != destination->GetValue())
        return;
    if (source->GetValue() != destination->GetValue())
        destination->SetValue(false, source->GetValue());
}

void DataDispatcher::UpdateViewWhenChildrenChange()
{
    IParameterController* source = FindParameterController(mSourceParamId);
    if (source == nullptr)
        return;
    // Bytes no block covers (gaps, the tail) keep the source's values.
    const auto [data, size] = source->GetData();
    const auto* bytes = static_cast<const char*>(data);
    const std::size_t total = bytes == nullptr ? 0 : static_cast<std::size_t>(std::max(size, 0));
    // The blocks are written into this copy, so the source's blob is not altered in place and
    // changes only through SetData at the end.
    mRebuilt.assign(bytes, bytes + total);
    std::size_t position = 0;
    std::size_t entry = 1;
    for (const auto& [destinationId, blockSize] : mBlocks) {
        const auto length = static_cast<std::size_t>(blockSize);
        // Leaves the loop but not the method: what was rebuilt so far still reaches the source,
        // with its size unchanged.
        if (position + length > total) {
            OLOG(kLogCategory, CLog::kError, kDispatchTooManyBlocks);
            break;
        }
        if (destinationId != kGap) {
            if (const IParameterController* destination = DestinationAt(entry++)) {
                char* target = mRebuilt.data() + position;
                if (length == 4) {
                    const float value = destination->GetValue();
                    std::memcpy(target, &value, sizeof value);
                } else if (length == 1) {
                    // Reverses the scaling in SplitSource. Clamping keeps the result within a
                    // byte, and rounding brings about 0.50196 back to 128, where cutting could
                    // give 127 after a tiny float error.
                    const long byte = std::lround(std::clamp(destination->GetValue(), 0.0f, 1.0f) * 255.0f);
                    *target = static_cast<char>(static_cast<unsigned char>(byte));
                } else {
                    const auto [own, ownSize] = destination->GetData();
                    // Longer destination data is cut to the block, and shorter data leaves the
                    // rest as the source had it: 10 bytes in a 16-byte block keep the last 6.
                    const std::size_t copied = std::min(length, static_cast<std::size_t>(std::max(ownSize, 0)));
                    if (own != nullptr && copied > 0)
                        std::memcpy(target, own, copied);
                }
            }
        }
        position += length;
    }
    source->SetData(mRebuilt.data(), static_cast<int32_t>(mRebuilt.size()), false);
}

} // namespace Ondrel::JuceOndrelLib
