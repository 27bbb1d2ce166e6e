/*
 * Turns a change of one parameter into a bit matrix read from an XML file and written to another
 * parameter. Create resolves both parameters and gathers one path per source item, throwing on a
 * mismatch, so a built loader can index its paths by item. A notification with a new value then
 * picks a path, parses that file afresh and hands its root to LoadAndWrite. A file that cannot be
 * opened or parsed is logged and leaves the destination as it was.
 */
#include "Actions/XMLDataLoader.h"

#include "Actions/SelectedItemIndex.h"
#include "log/CException.h"
#include "log/CLog.h"
#include "threads/CSingleton.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Params/ItemList.h"
#include "Params/ParamIds.h"
#include "Params/ParameterDescriptor.h"
#include "files/Resources.h"
#include "Utils/XMLTextAttributes.h"
#include "VST3/controller/BaseController.h"
#include "xml/xml_tools.h"

#include <filesystem>
#include <system_error>

namespace Ondrel::WrapperLib {
namespace {

using Node = rapidxml::xml_node<char>;

uint32_t RequiredParam(const Node& node, const char* attribute, const ParamNameToId& nameToId,
                       JuceOndrelLib::DeclarativeUI::SShared& shared)
{
    const std::string name = XMLUtils::GetRequiredAttributeString(shared, attribute, &node);
    const uint32_t id = nameToId(name);
    if (id == ParamIds::kInvalid)
        throw CException("[XMLDataLoader] param not found: " + name, __FILE__, __LINE__);
    return id;
}

// A parameter without an item list counts as having no items.
size_t ItemCount(BaseController& controller, uint32_t id)
{
    const ItemList* items = controller.GetParamDescriptor(id).mItemList;
    return items != nullptr ? items->mItemNames.size() : 0;
}

} // namespace

XMLDataLoader::XMLDataLoader(uint32_t srcParamId, uint32_t destParamId, std::vector<std::string> paths,
                             BaseController* controller)
    : mSrcParamId(srcParamId), mDestParamId(destParamId), mPaths(std::move(paths)), mController(controller)
{
    // The controller is dereferenced at once and kept as a raw pointer, so it must not be null and
    // must outlive its use here.
    mController->GetParamInterface(mSrcParamId, this);
}

std::unique_ptr<XMLDataLoader> XMLDataLoader::Create(const rapidxml::xml_node<char>& node,
                                                     const std::string& /*tag*/, const ParamNameToId& nameToId,
                                                     BaseController* controller,
                                                     JuceOndrelLib::DeclarativeUI::SShared& shared)
{
    const uint32_t source = RequiredParam(node, "src", nameToId, shared);
    const uint32_t destination = RequiredParam(node, "dest", nameToId, shared);
    const ParameterDescriptor& descriptor = controller->GetParamDescriptor(source);
    // Only a parameter with an item list can be matched one to one with the child nodes.
    if (descriptor.mItemList == nullptr)
        throw CException("[XMLDataLoader] SrcParam must be discrete: " + descriptor.mName, __FILE__, __LINE__);
    std::vector<std::string> paths;
    JuceOndrelLib::DeclarativeUI::UIBuilderUtils::ForEachChildNode(
        const_cast<Node*>(&node), shared, "",
        [&](Node* child) {
            // The length is passed because rapidxml names need not be zero-terminated.
            const std::string tag(child->name(), child->name_size());
            if (tag != "child")
                throw CException("[XMLDataLoader] Unknown node " + tag, __FILE__, __LINE__);
            std::string found;
            // A file that is not found adds no path, which would shift the later ones to the wrong
            // items; the count check below catches the shortfall.
            if (CSingleton<Ondrel::Resources>::GetInstance()->FindFile(
                    XMLUtils::GetRequiredAttributeString(shared, "path", child), found, true))
                paths.push_back(found);
        },
        0);
    const size_t items = ItemCount(*controller, source);
    if (paths.size() != items)
        throw CException("[XMLDataLoader] Number of child:  " + std::to_string(paths.size()) +
                             " != Numbers of param values: " + std::to_string(items),
                         __FILE__, __LINE__);
    return std::make_unique<XMLDataLoader>(source, destination, std::move(paths), controller);
}

void XMLDataLoader::ParamChangedNotification(uint32_t id, const ParamValue& value, uint32_t /*source*/)
{
    if (id != mSrcParamId)
        return;
    const float chosen = value.GetFloat();
    // Written as two negated comparisons so that a not-a-number is skipped along with a repeated
    // value. The initial -1 lets the first value from 0 to 1 through.
    if (value.IsFloat() && !(chosen < mLastValue) && !(chosen > mLastValue))
        return;
    // Stored before the file is read, so a failed load is not tried again until the value changes.
    mLastValue = chosen;
    // A source without items has no files to read.
    if (mPaths.empty())
        return;
    // With three paths, 0.5 gives 1.5, truncated to 1, the second file; 1.0 gives 3, limited to 2,
    // the last.
    const std::string& path = mPaths[SelectedItemIndex(chosen, mPaths.size())];
    std::error_code error;
    // The error_code overload reports a missing file through error instead of throwing, as this
    // call stands outside the try block.
    const uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        OLOG("description", CLog::kError, "[XML] Error on parse algorithm file ", path);
        return;
    }
    try {
        // Thrown only to reach the handler below, which logs it with the path before anything is
        // parsed.
        if (size > kMaxFileSize)
            throw CException("file larger than " + std::to_string(kMaxFileSize) + " bytes", __FILE__, __LINE__);
        const xml_tools::DocumentPtr document = std::make_unique<xml_tools::Document>();
        // The parsed nodes belong to the document and may point into this text, so both must live
        // until LoadAndWrite returns.
        std::string buffer;
        const Node* root = xml_tools::ParseFileAndGetRootNode(path, document, buffer, false);
        if (root == nullptr) {
            OLOG("midi", CLog::kError, " Error on opening XML file : algorithm = ", path);
            return;
        }
        LoadAndWrite(*root);
    } catch (const std::exception& failure) {
        OLOG("description", CLog::kError, "[XML] Error on parse XML data file ", path, " : ", failure.what());
    } catch (...) {
        OLOG("description", CLog::kError, "[XML] Error on parse XML data file ", path);
    }
}

bool XMLDataLoader::LoadAndWrite(const rapidxml::xml_node<char>& root)
{
    // Clears the bits of the previous file, since the loop below only ever sets bits.
    mMatrix.assign(kMatrixBytes, 0);
    for (const Node* dest = root.first_node("dest"); dest != nullptr; dest = dest->next_sibling("dest")) {
        const rapidxml::xml_attribute<char>* destId = dest->first_attribute("id");
        if (destId == nullptr)
            return false;
        // Text without a leading number makes stoi throw; the caller's handler logs it and nothing
        // is written.
        const int row = std::stoi(destId->value());
        for (const Node* src = dest->first_node("src"); src != nullptr; src = src->next_sibling("src")) {
            const rapidxml::xml_attribute<char>* srcId = src->first_attribute("id");
            if (srcId == nullptr)
                return false;
            const int column = std::stoi(srcId->value());
            // Destinations count from 0 and sources from 1: dest 2, src 3 is bit 2 * 6 + 2 = 14,
            // which is bit 6 of byte 1. Dest 7, src 6 is bit 47, the last that fits.
            const long long bit = static_cast<long long>(row) * kSourcesPerDestination + (column - 1);
            // A connection the matrix has no bit for is reported; the others still count.
            if (column < 1 || column > kSourcesPerDestination || bit < 0 ||
                bit >= static_cast<long long>(kMatrixBytes * 8)) {
                OLOG("description", CLog::kError, "[XMLDataLoader] connection outside the matrix: dest ", row,
                     " src ", column);
                continue;
            }
            mMatrix[static_cast<size_t>(bit / 8)] |= static_cast<uint8_t>(1u << (bit % 8));
        }
    }
    // Written once after the whole tree is read, so an early return or exception never publishes a
    // half-filled matrix.
    ParamValue matrix = ParamValue::FromData(mMatrix.data(), mMatrix.size());
    mController->SetParamValue(BaseController::kSourceController, mDestParamId, matrix);
    return true;
}

} // namespace Ondrel::WrapperLib
