/*
 * Writes the values of an XML file to a fixed list of float parameters when the current preset
 * changes. Create resolves the parameter ids and builds the file's path once; the file itself is
 * read again on each load. OnCurrentPresetChanged decides whether to load, and LoadLocalPreset
 * parses the whole file and checks the number of values before it writes the first one. Values and
 * parameters are paired by position alone.
 */
#include "Actions/LocalPresetReseter.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Params/ParamIds.h"
#include "Params/ParamInterface.h"
#include "Params/ParameterDescriptor.h"
#include "files/PathUtils.h"
#include "PresetManager/PresetManager.h"
#include "files/Resources.h"
#include "Utils/XMLTextAttributes.h"
#include "VST3/controller/BaseController.h"
#include "xml/XMLUtils.h"
#include "xml/xml_tools.h"

#include <cstdlib>
#include <optional>

namespace Ondrel::WrapperLib {
namespace {

using Node = rapidxml::xml_node<char>;

// The parts joined by single separators (the folders' own trailing ones dropped).
std::string Join(std::initializer_list<std::string> parts)
{
    // Join({"/a/", "resources", "b.xml"}) gives "/a/resources/b.xml". While the path is still
    // empty no separator is added, so an empty first part does not produce a leading one.
    std::string path;
    for (const std::string& part : parts) {
        if (!path.empty())
            path = PathUtils::RemoveTrailingSeparators(path) + '/';
        path += part;
    }
    return path;
}

// The instrument's full name of the part whose file is read.
std::string InstrumentFolderName(BaseController& controller, int part)
{
    // With a preset manager its own name for the part is used; without one the name comes from the
    // catalogue, through the engine id of the slot.
    if (PresetManager* manager = controller.GetPresetManager())
        return manager->GetInstrumentFullName(part);
    return InstrumentCatalogue::GetFullName(controller.GetSlotEngineId(static_cast<uint32_t>(part)),
                                                           true);
}

// The "value" of each "param" child of the root, in order; none when a "param" has no value.
std::optional<std::vector<float>> ReadValues(const Node& root)
{
    // A root without "param" children gives an empty list, not nullopt; the size check in
    // LoadLocalPreset then decides. Other attributes, such as a name, are not looked at.
    std::vector<float> values;
    for (const Node* child = root.first_node("param"); child != nullptr; child = child->next_sibling("param")) {
        const rapidxml::xml_attribute<char>* value = child->first_attribute("value");
        if (value == nullptr)
            return std::nullopt;
        // atof does not report errors: text that starts with no number becomes 0, and the decimal
        // separator follows the C locale in force.
        values.push_back(static_cast<float>(std::atof(value->value())));
    }
    return values;
}

} // namespace

LocalPresetReseter::LocalPresetReseter(std::vector<uint32_t> paramIds, std::string path,
                                       uint32_t resetEnableParamId, BaseController* controller)
    : PresetListenerAction(controller), mParamIds(std::move(paramIds)), mPath(std::move(path)),
      mResetEnableParamId(resetEnableParamId)
{
}

std::unique_ptr<LocalPresetReseter> LocalPresetReseter::Create(const rapidxml::xml_node<char>& node,
                                                               const std::string& /*tag*/,
                                                               const ParamNameToId& nameToId,
                                                               BaseController* controller,
                                                               JuceOndrelLib::DeclarativeUI::SShared& shared)
{
    std::vector<uint32_t> ids;
    JuceOndrelLib::DeclarativeUI::UIBuilderUtils::ForEachChildNode(
        const_cast<Node*>(&node), shared, "param",
        [&](Node* child) {
            const std::string name = XMLUtils::GetRequiredAttributeString(shared, "name", child);
            const uint32_t id = nameToId(name);
            if (id == ParamIds::kInvalid)
                throw CException("[LocalPresetReseter] preset parameter not found: " + name, __FILE__, __LINE__);
            // LoadLocalPreset writes every value as a float, so a parameter of another type is
            // refused here, while the actions file is being read.
            if (!controller->GetParamDescriptor(id).mDefaultValue.IsFloat())
                throw CException("[LocalPresetReseter] preset parameters must be floats: " + name, __FILE__,
                                 __LINE__);
            // The order of the "param" nodes is kept, because the n-th value in the file goes to
            // the n-th id.
            ids.push_back(id);
        },
        0);
    // The flag chooses the base folder: the shared folder plus the instrument's name, or
    // "resources" in the part's own resources folder. It is off when missing.
    const bool inSharedFolder =
        XMLUtils::GetOptionalBoolAttribute("path-shared", &node, nullptr, shared.mNumericConstants).value_or(false);
    const std::string below = XMLUtils::GetRequiredAttributeString(shared, "path", &node);
    const std::string path =
        inSharedFolder ? Join({Ondrel::Resources::GetSharedFolder(), InstrumentFolderName(*controller, shared.mSlotIndex),
                        below})
                : Join({shared.mResourcesFolder, "resources", below});
    // The attribute is required, but its name may match no parameter: the id is then kInvalid,
    // which IsEnabled takes as enabled.
    const uint32_t enable = nameToId(XMLUtils::GetRequiredAttributeString(shared, "reset-enable-param", &node));
    return std::make_unique<LocalPresetReseter>(std::move(ids), path, enable, controller);
}

bool LocalPresetReseter::IsEnabled() const
{
    // Without an enable parameter, whether unresolved or not found in the controller, the reset is
    // on; only an existing parameter can turn it off.
    if (mResetEnableParamId == ParamIds::kInvalid)
        return true;
    ParamInterface* parameter = mController->FindParamInterface(mResetEnableParamId);
    if (parameter == nullptr)
        return true;
    // A data value logs and counts as 0: not enabled.
    return parameter->GetValue().GetFloat() >= 0.5f;
}

void LocalPresetReseter::OnCurrentPresetChanged()
{
    // While a state is being applied the enable parameter is not consulted: the file is loaded if
    // the controller is not yet initialised, and otherwise the values of the state are left alone.
    if (mController->IsStateBeingApplied()) {
        if (!mController->IsInitialised())
            LoadLocalPreset();
        return;
    }
    if (IsEnabled())
        LoadLocalPreset();
}

void LocalPresetReseter::LoadLocalPreset()
{
    if (mPath.empty()) {
        OLOG("LocalPresetReseter", CLog::kError, " specified path is empty.");
        return;
    }
    std::optional<std::vector<float>> values;
    try {
        // rapidxml nodes point into the document and its text, so document and buffer must both
        // outlive root. ReadValues converts to floats, which can leave this block.
        auto document = std::make_unique<xml_tools::Document>();
        std::string buffer;
        const Node* root = xml_tools::ParseFileAndGetRootNode(mPath, document, buffer, false);
        if (root == nullptr) {
            OLOG("LocalPresetReseter", CLog::kError, " Error on opening XML file (", mPath, ")");
            return;
        }
        values = ReadValues(*root);
    } catch (const std::exception& error) {
        // A file that is no XML must not escape into the preset manager's notification.
        OLOG("LocalPresetReseter", CLog::kError, " Error on opening XML file (", mPath, ")", " : ", error.what());
        return;
    }
    // A "param" without a value ends the load without a log line.
    if (!values)
        return;
    // Checked before the first write, so a mismatch changes nothing: 3 declared parameters and 2
    // values in the file leave all 3 as they were.
    if (values->size() != mParamIds.size()) {
        OLOG("LocalPresetReseter", CLog::kError,
             "Error, the number of params declared does not correspond to the number of parameters in the preset "
             "file");
        return;
    }
    for (size_t i = 0; i < values->size(); ++i) {
        ParamValue value = ParamValue::FromFloat((*values)[i]);
        mController->SetParamValue(BaseController::kSourceController, mParamIds[i], value);
    }
}

} // namespace Ondrel::WrapperLib
