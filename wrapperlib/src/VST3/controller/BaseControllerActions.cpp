// The parameter actions file of a part: its constants, includes and the
// actions its elements declare, kept in the part's record.
#include "BaseController.h"
#include "VST3/editor/SamplesPopupRegistration.h"
#include "dialogs/SampleMissingPopup.h"

#include "Actions/ActionFileParsingHelper.h"
#include "Actions/ActionsParameterControllerGenerator.h"
#include "Actions/LocalPresetReseter.h"
#include "Actions/ModMatrixManager.h"
#include "Actions/ParamForcer.h"
#include "Actions/CustomablePresetParam.h"
#include "Actions/DiscreteParamSwapper.h"
#include "Actions/ParamInfoModifier.h"
#include "Actions/ParamLinked.h"
#include "Actions/ParamReseter.h"
#include "Actions/ParamSplitter.h"
#include "Actions/XMLDataLoader.h"
#include "Actions/ParamReseterOnLoad.h"
#include "Actions/PresetParametersLock.h"
#include "Actions/ProxyParam.h"
#include "log/CException.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "files/Resources.h"
#include "ControllerLog.h"
#include "xml/XMLUtils.h"
#include "xml/XmlDocument.h"
#include "xml/xml_tools.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <memory>

namespace Ondrel::WrapperLib {
namespace {

using JuceOndrelLib::DeclarativeUI::SShared;
using Node = rapidxml::xml_node<char>;

constexpr char kRootNode[] = "rootnode";

// The path as the error line writes it: "&" before a double quote or an ampersand.
std::string EscapedPath(const std::string& path)
{
    std::string escaped;
    for (const char c : path) {
        if (c == '"' || c == '&')
            escaped += '&';
        escaped += c;
    }
    return escaped;
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// "syntax_version": an integer, 1 when absent, at most INT_MAX.
int ReadSyntaxVersion(const Node& root)
{
    const rapidxml::xml_attribute<char>* attribute = root.first_attribute("syntax_version");
    if (attribute == nullptr)
        return 1;
    const long long version = std::atoll(std::string(attribute->value(), attribute->value_size()).c_str());
    return static_cast<int>(std::clamp<long long>(version, INT_MIN, INT_MAX));
}

template <class Object>
void AppendIfAny(std::vector<std::unique_ptr<IParamAction>>& list, std::unique_ptr<Object> object)
{
    if (object)
        list.push_back(std::move(object));
}

// A parsed actions file with its first top-level "rootnode"; throws the missing-node error without one.
struct ActionsDocument {
    explicit ActionsDocument(const std::string& path) : document(std::make_unique<xml_tools::Document>())
    {
        root = xml_tools::ParseFileAndGetRootNode(path, document, buffer, false);
        xml_tools::CheckMandatoryNode(root, __FILE__, __LINE__, kRootNode, "");
    }
    xml_tools::DocumentPtr document;
    std::string buffer;
    Node* root = nullptr;
};

} // namespace

void BaseController::CreateAndAddAllParamActions(SlotData& slotData, const std::string& descriptionName)
{
    SlotRecord& record = slotData.mSlot;
    std::string path;
    if (slotData.mSlotId == 0) {
        path = mActionsXML;
    } else {
        // The part's earlier actions go first, newest first; its poly limiter and engine cache stay.
        record.ReleaseActions();
        record.mSamplesManager.reset();
        CSingleton<Ondrel::Resources>::GetInstance()->FindFile(descriptionName + "_actions.xml", path, false, false);
    }
    if (path.empty())
        return;

    try {
        const ActionsDocument file(path);
        // The context refers to the generator, which lives as long as the reading.
        ActionsParameterControllerGenerator generator(this);
        SShared shared;
        shared.mGenerator = &generator;
        shared.mSlotIndex = slotData.mSlotId;
        shared.mResourcesFolder = CSingleton<Ondrel::Resources>::GetInstance()->GetResourcesFolder();
        const auto nameToId = GetFunParamNameToId(static_cast<uint32_t>(slotData.mSlotId));
        shared.mParamIdResolver = [nameToId](const std::string&, const std::string& name, bool&) {
            return static_cast<int>(nameToId(name));
        };
        shared.mSyntaxVersion = ReadSyntaxVersion(*file.root);
        shared.mVariableSyntax = shared.mSyntaxVersion >= 2;
        const std::string folder = FolderOf(path);
        mOpenActionFiles = {path};
        ActionFileParsingHelper::ParseActionConstants(file.root, shared, folder, mOpenActionFiles);
        BuildActionsNode(slotData, file.root, shared, folder);
        mOpenActionFiles.clear();
    } catch (const std::exception& error) {
        mOpenActionFiles.clear();
        const std::string message = error.what();
        ControllerLog().LogArgs("description", CLog::kError, "[XML] Error on parse file \"", EscapedPath(path), "\"",
                                message.empty() ? "" : " : ", message);
        throw;
    }
}

void BaseController::BuildActionsNode(SlotData& slotData, Node* node, SShared& shared, const std::string& folder)
{
    SlotRecord& record = slotData.mSlot;
    const auto nameToId = GetFunParamNameToId(static_cast<uint32_t>(slotData.mSlotId));
    const auto build = [&](Node* child) {
        const std::string tag(child->name(), child->name_size());
        const Node& element = *child;
        if (tag == "constants")
            return;
        if (tag == "param_info_modifier")
            record.mActions.push_back(ParamInfoModifier::Create(element, tag, nameToId, this, shared));
        else if (tag == "param_reseter")
            record.mActions.push_back(ParamReseter::Create(element, tag, nameToId, this, shared));
        else if (tag == "param_reseter_onload")
            record.mActions.push_back(ParamReseterOnLoad::Create(element, tag, nameToId, this, shared));
        else if (tag == "local_preset_reseter")
            record.mActions.push_back(LocalPresetReseter::Create(element, tag, nameToId, this, shared));
        else if (tag == "param_linked")
            AppendIfAny(record.mLinkedParams, ParamLinked::Create(element, tag, nameToId, this, shared));
        else if (tag == "preset_parameters_lock")
            record.mPresetLocks.push_back(PresetParametersLock::Create(element, tag, nameToId, this, shared));
        else if (tag == "samplesmanager") {
            record.mSamplesManager = SamplesManager::Create(&element, "SamplesManager", nameToId, this, shared,
                                                            record.mInstrumentId);
            // A GUI that is already there hears of the new manager's slots.
            if (JuceOndrelLib::SampleMissingPopup* popup = FindSampleMissingPopup(*this))
                popup->AddSamplesManager(record.mSamplesManager.get());
        } else if (tag == "modmatrixmanager")
            record.mActions.push_back(ModMatrixManager::Create(element, tag, nameToId, this, shared));
        else if (tag == "xml_data_loader")
            record.mActions.push_back(XMLDataLoader::Create(element, tag, nameToId, this, shared));
        else if (tag == "proxy_param")
            record.mActions.push_back(ProxyParam::Create(element, tag, nameToId, this, shared));
        else if (tag == "param_forcer")
            record.mActions.push_back(ParamForcer::Create(element, tag, nameToId, this, shared));
        else if (tag == "poly_limiter")
            KeepPolyLimiter(PolyLimiter::Create(element, slotData.mSlotId, this, shared));
        else if (tag == "engine_cache")
            record.mEngineCache = EngineCache::Create(element, this, shared);
        else if (tag == "param_splitter")
            record.mActions.push_back(ParamSplitter::Create(element, nameToId, this, shared));
        else if (tag == "customablepresetparam")
            record.mActions.push_back(CustomablePresetParam::Create(element, tag, nameToId, this, shared));
        else if (tag == "discrete_param_swapper")
            record.mActions.push_back(DiscreteParamSwapper::Create(element, tag, nameToId, this, shared));
        else if (tag == "xmlfile_actions")
            BuildIncludedActions(slotData, *child, shared, folder);
        else if (auto action = CreateProductAction(slotData, child, shared, nameToId))
            record.mActions.push_back(std::move(action));
        else
            throw CException("Unknown action: " + tag, __FILE__, __LINE__);
    };
    JuceOndrelLib::DeclarativeUI::UIBuilderUtils::ForEachChildNode(
        node, shared, "", build, JuceOndrelLib::DeclarativeUI::UIBuilderUtils::kNoArrays);
}

void BaseController::BuildIncludedActions(SlotData& slotData, const Node& include, SShared& shared,
                                          const std::string& folder)
{
    const rapidxml::xml_attribute<char>* attribute = include.first_attribute("filename");
    XMLUtils::ThrowIfAttributeMissing(attribute, __FILE__, __LINE__, "filename", "");
    const std::string filename(attribute->value(), attribute->value_size());
    const std::string path = folder.empty() ? filename : folder + "/" + filename;
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        ControllerLog().LogArgs("description", CLog::kError, "[XML] Could not get file: ", filename);
        return;
    }
    ActionFileParsingHelper::CheckNotOpen(mOpenActionFiles, path);
    mOpenActionFiles.push_back(path);
    const ActionsDocument file(path);
    ActionFileParsingHelper::ParseActionConstants(file.root, shared, folder, mOpenActionFiles);
    BuildActionsNode(slotData, file.root, shared, folder);
    mOpenActionFiles.pop_back();
}

bool BaseController::ReapplyPresetLocks(uint32_t part)
{
    bool wrote = false;
    for (uint32_t slot = 0; slot < static_cast<uint32_t>(kSlotCount); ++slot)
        if (part == 0 || slot == part)
            for (const auto& lock : mSlotTables[0][slot].mPresetLocks)
                wrote = lock->ReapplyLockedValues() || wrote;
    return wrote;
}

void BaseController::ReapplyLinkedParams(uint32_t part)
{
    for (uint32_t slot = 0; slot < static_cast<uint32_t>(kSlotCount); ++slot)
        if (part == 0 || slot == part)
            for (const auto& action : mSlotTables[0][slot].mLinkedParams)
                if (auto* linked = dynamic_cast<ParamLinked*>(action.get()))
                    linked->ReapplyLinks();
}

void BaseController::KeepPolyLimiter(std::unique_ptr<PolyLimiter> limiter)
{
    const uint32_t slot = limiter->GetLimitedSlot();
    if (slot >= static_cast<uint32_t>(kSlotCount)) {
        ControllerLog().LogArgs("description", CLog::kError, "[XML] poly_limiter names no part: ", slot);
        return;
    }
    std::unique_ptr<PolyLimiter>& kept = mSlotTables[0][slot].mPolyLimiter;
    if (!kept)
        kept = std::move(limiter);
}

std::unique_ptr<IParamAction> BaseController::CreateProductAction(SlotData& /*slotData*/, Node* /*node*/,
                                                                  SShared& /*shared*/,
                                                                  const ParamNameToId& /*nameToId*/)
{
    return nullptr;
}

} // namespace Ondrel::WrapperLib
