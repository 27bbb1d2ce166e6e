/*
 * Builds an action from an XML declaration that moves a keyed set of parameters to and from small
 * preset files. Create walks nested "condition" and "param" nodes, gives each parameter the
 * conditions around it, and passes the result to the constructor. Load requests arrive through
 * slots or a change of the load parameter and meet in Load, which forms the full path and may
 * register one undo change before LoadInternal reads the file. LoadInternal and Restore, the undo
 * side, both hold the loading parameter at 1 while they work. The last loaded path is shared state
 * that lets a repeated load be skipped.
 */
#include "MiniPresetManager.h"

#include "actions/params/ActionAttributes.h"

#include "log/CException.h"
#include "threads/CSingleton.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Preset/manager/IPresetManager.h"
#include "files/Resources.h"
#include "Samples/ISamplesManager.h"
#include "Undo/IUndoSystem.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"

#include <boost/filesystem/path.hpp>
#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <functional>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::IParameterController;

namespace {

// What the walk over the declaration collects.
struct MiniPresetDeclaration {
    // References, not copies: the declaration lives only inside Create and must not outlast its
    // arguments.
    const std::string& name;
    DeclarativeUI::SShared& shared;
    // Used as a stack: it holds the conditions enclosing the node being read, outermost first.
    std::vector<MiniPresetManager::SaveCondition> conditions;
    std::vector<MiniPresetManager::MiniPresetParam> params;
};

// Callers dereference the result without a test, so they depend on a missing attribute being
// reported by a throw.
const rapidxml::xml_attribute<char>* RequiredAttribute(const rapidxml::xml_node<char>* node, const char* name)
{
    const auto* attribute = node->first_attribute(name);
    XMLUtils::ThrowIfAttributeMissing(attribute, __FILE__, __LINE__, name, "MiniPresetManager");
    return attribute;
}

uint32_t ResolveMiniPresetParam(const MiniPresetDeclaration& declaration, const std::string& text)
{
    return ActionAttributes::ParamIdOf(declaration.name, declaration.shared, text);
}

// "value" when given and not empty, then "value2", "value3" ...; otherwise "value1", "value2" ...
std::vector<std::string> ConditionValues(const rapidxml::xml_node<char>* node)
{
    std::vector<std::string> values;
    // The numbering starts at 2 when "value" is present, so a "value1" beside it is never read. An
    // empty "value" counts as absent and the search starts at "value1".
    int next = 1;
    if (const auto* first = node->first_attribute("value"); first != nullptr && first->value_size() != 0) {
        values.emplace_back(first->value(), first->value_size());
        next = 2;
    }
    // The first missing or empty number ends the list: value="A" value2="B" value4="D" gives A and
    // B, because "value3" is not there.
    for (;; ++next) {
        const auto* attribute = node->first_attribute(("value" + std::to_string(next)).c_str());
        if (attribute == nullptr || attribute->value_size() == 0)
            break;
        values.emplace_back(attribute->value(), attribute->value_size());
    }
    return values;
}

// Declared ahead because the two readers call each other: a condition may contain parameters and
// further conditions, to any depth.
void ReadMiniPresetCondition(MiniPresetDeclaration& declaration, rapidxml::xml_node<char>* node);

// Handles "condition" and "param" children; other tags are passed over without an error.
void ReadMiniPresetChildren(MiniPresetDeclaration& declaration, rapidxml::xml_node<char>* node)
{
    DeclarativeUI::UIBuilderUtils::ForEachChildNode(
        node, declaration.shared, {},
        [&declaration](rapidxml::xml_node<char>* child) {
            const std::string_view tag(child->name(), child->name_size());
            if (tag == "condition") {
                ReadMiniPresetCondition(declaration, child);
            } else if (tag == "param") {
                const std::string key =
                    declaration.shared.ReplaceConstants(XMLUtils::GetStringAttribute("key", child, nullptr, {}));
                RequiredAttribute(child, "key");
                // Keys are compared after constants are replaced and across the whole declaration,
                // so the same key under two different conditions is refused too. Restore hands
                // over a value with nothing but its key, which therefore has to identify one
                // parameter.
                const bool known = std::any_of(declaration.params.begin(), declaration.params.end(),
                                               [&key](const auto& param) { return param.mKey == key; });
                if (known)
                    throw Ondrel::CException("[MiniPresetManager] Key: " + key + " already found. [" +
                                                 declaration.name + "]",
                                             __FILE__, __LINE__);
                const auto* parameter = RequiredAttribute(child, "name");
                const uint32_t id = ResolveMiniPresetParam(
                    declaration,
                    declaration.shared.ReplaceConstants(std::string(parameter->value(), parameter->value_size())));
                // Copies the stack as it is now, so later pops do not change it. A parameter
                // inside two nested conditions carries both.
                declaration.params.push_back({key, id, declaration.conditions});
            }
        },
        0);
}

// Checks the condition completely before reading its children, so a mistake in the declaration
// ends the creation instead of giving a condition that can never be met.
void ReadMiniPresetCondition(MiniPresetDeclaration& declaration, rapidxml::xml_node<char>* node)
{
    const auto* parameter = RequiredAttribute(node, "param");
    const std::string parameterName =
        declaration.shared.ReplaceConstants(std::string(parameter->value(), parameter->value_size()));
    const uint32_t id = ResolveMiniPresetParam(declaration, parameterName);
    std::vector<std::string> values = ConditionValues(node);
    if (values.empty())
        throw Ondrel::CException("[MiniPresetManager] Condition values are undefined. Make sure to define them as "
                                 "value=\"MyFirstValue\" (or value1=\"MyFirstValue\") value2=\"MySecondValue\" etc.",
                                 __FILE__, __LINE__);
    // A temporary controller, needed just to check the parameter and its items; it is freed when
    // this function ends. Without a generator it stays null, which the next test reports like a
    // parameter that is not discrete.
    const std::unique_ptr<IParameterController> controller(
        declaration.shared.mGenerator == nullptr
            ? nullptr
            : declaration.shared.mGenerator->CreateParameterController(static_cast<int>(id), nullptr, nullptr));
    if (controller == nullptr || !controller->IsDiscrete())
        throw Ondrel::CException("[MiniPresetManager] Condition parameter must be discrete: " +
                                     (controller == nullptr ? parameterName : controller->GetName()) + " [" +
                                     declaration.name + "]",
                                 __FILE__, __LINE__);
    // AreSaveConditionsMet compares item texts exactly, so each declared value has to be one of
    // the parameter's items, including upper and lower case.
    const std::vector<std::string> items = controller->GetItemList();
    for (const std::string& value : values)
        if (std::find(items.begin(), items.end(), value) == items.end())
            throw Ondrel::CException("[MiniPresetManager] Condition value " + value + " not valid for parameter " +
                                         controller->GetName() + " [" + declaration.name + "]",
                                     __FILE__, __LINE__);
    // Pushed before and popped after the children, so that siblings following this node do not
    // inherit the condition. A throw in between needs no pop, because Create then abandons the
    // whole declaration.
    declaration.conditions.push_back({id, std::move(values)});
    ReadMiniPresetChildren(declaration, node);
    declaration.conditions.pop_back();
}

} // namespace

// Returns an object that the caller owns. An exception on the way leaves nothing behind, since a
// unique_ptr holds the manager until the last step.
MiniPresetManager* MiniPresetManager::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                             DeclarativeUI::SShared& shared)
{
    MiniPresetDeclaration declaration{name, shared, {}, {}};
    // A missing or empty attribute means the parameter is not used and gives kNoParamId; the loop
    // further down keeps that value out of the id list.
    const auto idOf = [&](const char* attribute) {
        const std::string text = XMLUtils::GetAttributeString(shared, attribute, node, nullptr, {});
        return text.empty() ? DeclarativeUI::kNoParamId : ResolveMiniPresetParam(declaration, text);
    };
    const uint32_t loadId = idOf("load");
    const uint32_t loadingId = idOf("preset-loading");
    ReadMiniPresetChildren(declaration, node);

    std::vector<uint32_t> ids;
    for (const uint32_t id : {loadId, loadingId})
        if (id != DeclarativeUI::kNoParamId)
            ids.push_back(id);
    // Condition parameters are collected along with the saved ones, because AreSaveConditionsMet
    // also looks them up through FindParameterController. This must happen before
    // declaration.params is moved into the constructor.
    for (const MiniPresetParam& param : declaration.params) {
        ids.push_back(param.mParamId);
        for (const SaveCondition& condition : param.mConditions)
            ids.push_back(condition.mParamId);
    }
    // unique removes only neighbouring duplicates, so the sort is required: 7, 3, 7 becomes 3, 7,
    // 7 and then 3, 7. Repeats are normal, as parameters under one condition all carry its id.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());

    auto manager = std::make_unique<MiniPresetManager>(name, loadId, loadingId, std::move(declaration.params),
                                                       shared.mGenerator, ids, shared.mRootComponent);
    if (shared.mSamplesManager != nullptr)
        manager->mSamplesRootFolder = shared.mSamplesManager->GetSamplesRootFolder();
    manager->mDontReload = ActionAttributes::ReadBool(node, shared, "dont-reload", false);
    manager->mUndoRedoTransaction = ActionAttributes::ReadBool(node, shared, "undo-redo-transaction", false);
    manager->mReversedUndo = ActionAttributes::ReadBool(node, shared, "reversed-undo", true);
    return manager.release();
}

// mSelf is a sign of life: the manager holds the shared pointer, and undo callbacks keep weak ones
// that expire when the manager is destroyed.
MiniPresetManager::MiniPresetManager(const std::string& name, uint32_t loadParamId, uint32_t presetLoadingParamId,
                                     std::vector<MiniPresetParam> params,
                                     DeclarativeUI::IParameterControllerGenerator* generator,
                                     const std::vector<uint32_t>& ids, DeclarativeUI::SmartComponent* rootComponent)
    : IViewControlled(generator, ids, nullptr),
      mLoadParamId(loadParamId),
      mPresetLoadingParamId(presetLoadingParamId),
      mParams(std::move(params)),
      mRootComponent(rootComponent),
      mSelf(std::make_shared<MiniPresetManager*>(this))
{
    // The argument hides the member of the same name, hence the explicit this.
    this->name = name;
    // The load parameter is optional, but when given it has to be a data parameter, as
    // UpdateViewFromModel takes its text as a path.
    if (mLoadParamId != DeclarativeUI::kNoParamId) {
        const IParameterController* load = FindParameterController(mLoadParamId);
        if (load == nullptr || !load->IsDataParam())
            throw Ondrel::CException("[MiniPresetManager] Load param should be a data representing a file path. [" +
                                         name + "]",
                                     __FILE__, __LINE__);
    }
    mResourcesFolder = CSingleton<Ondrel::Resources>::GetInstance()->GetResourcesFolder();
    RegisterSlots();
}

MiniPresetManager::~MiniPresetManager()
{
    // The slots registered below capture this, so their connections are ended while the members
    // still exist.
    EndSlotConnections();
}

// The three load slots differ only in the mode they pass, which decides the folder Load puts in
// front of the path.
void MiniPresetManager::RegisterSlots()
{
    using Text = std::function<void(const std::string&)>;
    RegisterSlot("LoadPreset", DeclarativeUI::e_void_string,
                 Text([this](const std::string& path) { Load(path, LoadMode::FullPath); }));
    RegisterSlot("LoadPresetFromSampleFolder", DeclarativeUI::e_void_string,
                 Text([this](const std::string& path) { Load(path, LoadMode::SampleFolder); }));
    RegisterSlot("LoadPresetFromResourcesFolder", DeclarativeUI::e_void_string,
                 Text([this](const std::string& path) { Load(path, LoadMode::ResourcesFolder); }));
    RegisterSlot("SavePreset", DeclarativeUI::e_void_string, Text([this](const std::string& path) { SaveInternal(path); }));
}

// Conditions are joined by "and", the values within one by "or". With mode in {A, B} and type in
// {X}, the pair B and X passes, while B and Y does not. An empty list is always met; a parameter
// that cannot be found, or has no valid item, counts as not met.
bool MiniPresetManager::AreSaveConditionsMet(const std::vector<SaveCondition>& conditions) const
{
    for (const SaveCondition& condition : conditions) {
        const IParameterController* controller = FindParameterController(condition.mParamId);
        if (controller == nullptr)
            return false;
        const std::vector<std::string> items = controller->GetItemList();
        const int index = controller->GetItemIndex();
        // The negative test has to come before the cast, which would turn -1 into a huge index.
        if (index < 0 || static_cast<std::size_t>(index) >= items.size())
            return false;
        const std::string& current = items[static_cast<std::size_t>(index)];
        if (std::find(condition.mValues.begin(), condition.mValues.end(), current) == condition.mValues.end())
            return false;
    }
    return true;
}

void MiniPresetManager::SetPresetLoading(float value)
{
    // The loading parameter is optional; when no controller is found for it, the call does
    // nothing.
    if (IParameterController* controller = FindParameterController(mPresetLoadingParamId))
        controller->SetValue(false, value);
}

void MiniPresetManager::Load(const std::string& path, LoadMode mode)
{
    if (path.empty())
        return;
    std::string fullPath = path;
    // The samples root is joined without a separator, so the slash has to be in the root or in the
    // path. The resources folder gets one added.
    if (mode == LoadMode::SampleFolder)
        fullPath = mSamplesRootFolder + path;
    else if (mode == LoadMode::ResourcesFolder)
        fullPath = mResourcesFolder + "/" + path;
    // Stays null when the setting is off or there is no undo system; the load then runs without
    // registering a change.
    IUndoSystem* undo = mUndoRedoTransaction ? GetUndoSystem() : nullptr;
    if (undo != nullptr) {
        // The old values must be read before LoadInternal overwrites them. Parameters whose
        // conditions do not hold at this moment are left out, so an undo does not touch them.
        std::vector<std::pair<std::string, std::string>> values;
        for (const MiniPresetParam& param : mParams)
            if (AreSaveConditionsMet(param.mConditions))
                if (const IParameterController* controller = FindParameterController(param.mParamId))
                    values.emplace_back(param.mKey, GetValueAsText(*controller));
        // Makes the undo write the values in the opposite order: a, b, c is restored as c, b, a.
        if (mReversedUndo)
            std::reverse(values.begin(), values.end());
        // The undo system can keep the change longer than this manager lives, so the callbacks
        // hold a weak pointer instead of this. Once the manager is gone they do nothing and still
        // return true.
        const std::weak_ptr<MiniPresetManager*> self = mSelf;
        undo->AddChange(
            [self, fullPath] {
                // The redo flag is needed because Restore leaves mLastLoadedPath alone: after an
                // undo the path still looks loaded, and with "dont-reload" the redo would be
                // skipped.
                if (const auto owner = self.lock())
                    (*owner)->LoadInternal(fullPath, true);
                return true;
            },
            [self, values] {
                if (const auto owner = self.lock())
                    (*owner)->Restore(values);
                return true;
            },
            "Load " + boost::filesystem::path(path).stem().string());
        // Switched off after the change is added and on again after the load, so that the single
        // change above stands for the whole load rather than one per parameter.
        undo->SetEnabled(false);
    }
    LoadInternal(fullPath);
    if (undo != nullptr)
        undo->SetEnabled(true);
}

// The loading parameter goes to 1 and back to 0 even when the read is skipped or reports an error
// code.
void MiniPresetManager::LoadInternal(const std::string& fullPath, bool redo)
{
    SetPresetLoading(1.0f);
    // A read is skipped only when all three agree: no redo, the same path as last time, and
    // "dont-reload" set. Loading A, B, A reads three times, while A, A reads once.
    if (redo || fullPath != mLastLoadedPath || !mDontReload) {
        mLastLoadedPath = fullPath;
        if (const int code = ReadFile(fullPath); code != 0)
            ShowFileError(code, fullPath);
    }
    SetPresetLoading(0.0f);
}

// Writes the remembered texts back by key. The first failure ends the loop and later values stay
// as they are; leaving by break, not return, makes sure the loading parameter is set back to 0.
void MiniPresetManager::Restore(const std::vector<std::pair<std::string, std::string>>& values)
{
    SetPresetLoading(1.0f);
    for (const auto& [key, value] : values)
        if (const int code = ReadAndNotifyValue(key, value); code != 0) {
            ShowFileError(code, {});
            break;
        }
    SetPresetLoading(0.0f);
}

// Goes over all declared parameters regardless of their save conditions, but changes only those
// whose controller can be reset.
void MiniPresetManager::ResetResettable()
{
    if (!mResetBeforeLoad)
        return;
    for (const MiniPresetParam& param : mParams) {
        IParameterController* controller = FindParameterController(param.mParamId);
        if (controller == nullptr || !controller->IsResetable())
            continue;
        // Data has no numeric default to return to, so it is emptied; other parameters get their
        // default value.
        if (controller->IsDataParam())
            controller->SetData(nullptr, 0, false);
        else
            controller->SetValue(false, controller->GetDefaultValue());
    }
}

void MiniPresetManager::UpdateViewFromModel(DeclarativeUI::ParamId id)
{
    // The second test matters when no load parameter was declared: mLoadParamId is then kNoParamId
    // itself and would match that id.
    if (id != mLoadParamId || id == DeclarativeUI::kNoParamId)
        return;
    const IParameterController* controller = FindParameterController(id);
    if (controller == nullptr)
        return;
    const std::string path = controller->GetValueAsString();
    // While the controller is busy the path is only remembered and nothing is read. With
    // "dont-reload" set, a later request for the same path is then treated as already loaded.
    if (controller->IsControllerBusy())
        mLastLoadedPath = path;
    else
        Load(path, LoadMode::FullPath);
}

} // namespace Ondrel::JuceOndrelLib
