/*
 * Loads and saves presets for groups of parameters called targets, which are declared by the
 * blocks of an XML node. Create gathers the targets and their parameter ids first, since the base
 * class wants the ids at construction, then sets up folder, settings, preset list and handlers.
 * Loading and saving both start with InitParamIdsFromTarget, which fills the shared mEntries; a
 * load then reads records and applies them, a save writes the file. mTargets, mPresetNameIds and
 * mLoadedNames run in parallel, one element per block. Failure is reported as false, mostly with a
 * number in mErrorCode, or as an exception, which LoadPresetCaught stops.
 */
#include "LocalPresetManager.h"

#include "actions/params/ActionAttributes.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "files/PathUtils.h"
#include "Preset/manager/IPresetManager.h"
#include "files/Resources.h"
#include "Samples/ISamplesManager.h"
#include "text/StringUtils.h"
#include "Undo/IUndoSystem.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "xml/xml_tools.h"

#include <boost/filesystem.hpp>

#include <algorithm>
#include <limits>

namespace Ondrel::JuceOndrelLib {

namespace fs = boost::filesystem;
using DeclarativeUI::IViewControlled;
using DeclarativeUI::SmartComponent;

// What the reading of the node collects before the object exists.
struct LocalPresetManager::Declaration {
    // Both references are borrowed from Create's arguments, so a Declaration must not outlive that
    // call.
    const std::string& name;
    DeclarativeUI::SShared& shared;
    // targets[i] and presetNameIds[i] describe the same block.
    std::vector<Target> targets;
    std::vector<uint32_t> presetNameIds;
    // Gathers the ids of the whole node, preset names included, for the base class; duplicates are
    // kept.
    std::vector<uint32_t> ids;
};

namespace {

// Callers take an empty result as "not given".
std::string Text(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared, std::string_view name)
{
    return XMLUtils::GetAttributeString(shared, name, node, nullptr, {});
}

} // namespace

// Handler and manager may die in either order: a dying handler removes itself here, and a dying
// manager first sets mManager to null.
LocalPresetManager::GuiHandler::~GuiHandler()
{
    if (mManager != nullptr)
        mManager->UnlinkHandler(this);
}

// The target keeps the view rather than its ids, so that InitParamIdsFromTarget can read the
// entries and the visibility anew at each load or save. The ids are copied as well, for the
// constructor.
void LocalPresetManager::CollectView(Declaration& declaration, Target& target, IViewControlled* view)
{
    target.push_back({view, DeclarativeUI::kNoParamId});
    for (const IViewControlled::Entry& entry : view->GetEntries())
        declaration.ids.push_back(entry.paramId);
}

// Walks depth first, a parent before its children, and this order carries over to mEntries. A
// component that is no view adds nothing itself, but its children are still visited.
void LocalPresetManager::CollectRecursively(Declaration& declaration, Target& target, SmartComponent* component)
{
    if (auto* view = dynamic_cast<IViewControlled*>(component))
        CollectView(declaration, target, view);
    for (const SmartComponent::SmartChildEntry& child : component->GetSmartChildren())
        if (child.child)
            CollectRecursively(declaration, target, child.child.get());
}

LocalPresetManager* LocalPresetManager::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                               Ondrel::IPresetManager& presetManager, DeclarativeUI::SShared& shared)
{
    Declaration declaration{name, shared, {}, {}, {}};
    DeclarativeUI::UIBuilderUtils::ForEachChildNode(
        node, shared, "controlled-block",
        [&](rapidxml::xml_node<char>* block) {
            // The reference stays valid during the inner loop, because targets grows only here,
            // once per block.
            Target& target = declaration.targets.emplace_back();
            uint32_t presetNameId = DeclarativeUI::kNoParamId;
            if (const std::string param = Text(block, shared, "preset-name-param"); !param.empty()) {
                presetNameId = ActionAttributes::ParamIdOf(name, shared, param);
                declaration.ids.push_back(presetNameId);
            }
            // Pushed even when it is kNoParamId: skipping a block without a name parameter would
            // shift the index of the blocks after it.
            declaration.presetNameIds.push_back(presetNameId);
            DeclarativeUI::UIBuilderUtils::ForEachChildNode(
                block, shared, "controlled",
                [&](rapidxml::xml_node<char>* controlled) {
                    const std::string component = Text(controlled, shared, "name");
                    const std::string param = Text(controlled, shared, "param");
                    if (!component.empty() && !param.empty())
                        throw Ondrel::CException(name + ": controlled can't have both 'name' and 'param' attribute.",
                                                 __FILE__, __LINE__);
                    if (component.empty() && param.empty())
                        throw Ondrel::CException(
                            name + ": controlled requires either 'name' or 'param' attribute.", __FILE__, __LINE__);
                    if (!param.empty()) {
                        const uint32_t id = ActionAttributes::ParamIdOf(name, shared, param);
                        declaration.ids.push_back(id);
                        // A null view marks an item that stands for a single parameter.
                        target.push_back({nullptr, id});
                        return;
                    }
                    IViewControlled* view = nullptr;
                    // Components take precedence over actions of the same name. A name found in
                    // neither map, or one that belongs to no view, adds nothing and raises no
                    // error.
                    if (const auto found = shared.mComponents.find(component); found != shared.mComponents.end()) {
                        // Only components have children to walk, so "recursive" is not read for an
                        // action.
                        if (ActionAttributes::ReadBool(controlled, shared, "recursive", false)) {
                            CollectRecursively(declaration, target, found->second);
                            return;
                        }
                        view = dynamic_cast<IViewControlled*>(found->second);
                    } else if (const auto action = shared.mActions.find(component); action != shared.mActions.end()) {
                        view = dynamic_cast<IViewControlled*>(action->second);
                    }
                    if (view != nullptr)
                        CollectView(declaration, target, view);
                },
                0);
        },
        0);

    // Held by a unique_ptr because the steps below can throw; the caller takes ownership at the
    // release.
    auto manager = std::make_unique<LocalPresetManager>(name, shared.mGenerator, declaration.ids, presetManager);
    manager->mTargets = std::move(declaration.targets);
    manager->mPresetNameIds = std::move(declaration.presetNameIds);
    manager->mLoadedNames.resize(manager->mTargets.size());
    // MakeFolder and ReadSettings come first so that folder, extension and the subfolder setting
    // are in place when the list is built.
    manager->MakeFolder(node, shared);
    manager->ReadSettings(node, shared);
    manager->RefreshPresetList();
    manager->ReadHandlers(node, shared);
    if (shared.mSamplesManager != nullptr)
        manager->mSamplesRoot = shared.mSamplesManager->GetSamplesRootFolder();
    return manager.release();
}

LocalPresetManager::LocalPresetManager(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                                       std::vector<uint32_t> ids, Ondrel::IPresetManager& presetManager)
    : IViewControlled(generator, ids, nullptr), mPresetManager(presetManager)
{
    // The parameter hides the member of the same name, hence this->.
    this->name = name;
    RegisterSlotsAndSignal();
}

LocalPresetManager::~LocalPresetManager()
{
    // The slots capture this, so they are disconnected before anything else is taken down.
    // Clearing mManager then keeps handlers that live longer from calling UnlinkHandler on a dead
    // manager.
    EndSlotConnections();
    for (GuiHandler* handler : mHandlers)
        handler->mManager = nullptr;
}

void LocalPresetManager::RegisterSlotsAndSignal()
{
    mLoadingSignal = std::make_unique<DeclarativeUI::NamedSignal<void(int)>>();
    RegisterSignal("LocalPresetLoading", DeclarativeUI::e_void_int, mLoadingSignal.get());
    // Works on the target of the last successful load. With five presets, index 0 steps to 4 and
    // index 3 to 2.
    RegisterSlot("LoadPrevious", DeclarativeUI::e_void_void, std::function<void()>([this] {
                     // With no preset the index wraps to the largest one, which is refused with code 2.
                     LoadPresetCaught(mLastPreset == 0 ? GetPresetCount() - 1 : mLastPreset - 1, mLastTarget);
                 }));
    RegisterSlot("LoadNext", DeclarativeUI::e_void_void, std::function<void()>([this] {
                     // Also keeps the modulo from dividing by zero. With five presets, index 4
                     // gives (4 + 1) % 5 = 0.
                     if (GetPresetCount() != 0)
                         LoadPresetCaught((mLastPreset + 1) % GetPresetCount(), mLastTarget);
                 }));
    RegisterSlot("LoadIdx", DeclarativeUI::e_void_int, std::function<void(int)>([this](int index) {
                     // The sign is tested before the cast, which would turn -1 into a huge index.
                     if (index >= 0 && static_cast<std::size_t>(index) < GetPresetCount())
                         LoadPresetCaught(static_cast<std::size_t>(index), mLastTarget);
                 }));
}

// The slots and menus run inside a button's signal: a malformed file must not leave them.
bool LocalPresetManager::LoadPresetCaught(std::size_t index, std::size_t target)
{
    // When the catch is reached, LoadPreset's LoadScope has already been destroyed, so the loading
    // flag is down again and a later load can start.
    try {
        return LoadPreset(index, target);
    } catch (const std::exception& error) {
        OLOG(kLogCategory, CLog::kError, "LoadPreset", " ", error.what());
        mErrorCode = 3;
        return false;
    }
}

void LocalPresetManager::MakeFolder(rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared)
{
    mSettings.extension = XMLUtils::GetRequiredAttributeString(shared, "extension", node);
    bool pathShared = false;
    if (const auto* attribute = node->first_attribute("path_shared"))
        pathShared = xml_tools::GetBoolAttributeValue(std::string_view(attribute->value(), attribute->value_size()),
                                                      "localpresetmanager", "path_shared");
    const std::string path = XMLUtils::GetRequiredAttributeString(shared, "path", node);
    const std::string instrument = mPresetManager.GetInstrumentFullName(shared.mSlotIndex);
    // The attribute may be present but empty, and the presets would then land directly in the base
    // folder.
    if (path.empty())
        throw Ondrel::CException("Local Preset Manager : The preset path is empty.", __FILE__, __LINE__);
    // With a path of "presets", the folder is <shared folder>/<instrument>/presets when shared,
    // else <resources folder>/resources/presets.
    const fs::path folder = pathShared ? fs::path(Ondrel::Resources::GetSharedFolder()) / instrument / path
                                       : fs::path(PathUtils::RemoveTrailingSeparators(shared.mResourcesFolder)) /
                                             "resources" / path;
    mFolder = folder.string();
    // A folder that cannot be made fails the build with the file system's exception.
    fs::create_directories(folder);
    // Both subfolders are made up front; SavePreset writes to the user one.
    fs::create_directories(folder / kFactoryFolder);
    fs::create_directories(folder / kUserFolder);
}

void LocalPresetManager::ReadSettings(rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared)
{
    mSettings.showSubfolders = ActionAttributes::ReadBool(node, shared, "show-subfolders", false);
    mSettings.saveOnlyShownTargets = ActionAttributes::ReadBool(node, shared, "save-only-shown-targets", false);
    mSettings.saveAllTargets = ActionAttributes::ReadBool(node, shared, "save-all-targets", false);
    mSettings.historyDescription = Text(node, shared, "history-description");
    mSettings.reverseUndo = ActionAttributes::ReadBool(node, shared, "reverse-undo", false);
    mSettings.verboseSave = ActionAttributes::ReadBool(node, shared, "verbose-save", false);
    // This is a position among a view's entries, not a parameter id; InitParamIdsFromTarget
    // compares it with the entry's index.
    if (const auto* attribute = node->first_attribute("prioritary-param"))
        mSettings.prioritaryParam =
            StringUtils::ToIntLikeAtoi(std::string_view(attribute->value(), attribute->value_size()));
}

void LocalPresetManager::ReadHandlers(rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared)
{
    constexpr const char* kHint = "Must be a GuiHandler.";
    // The attribute may occur several times, and each occurrence may hold a comma-separated list.
    for (const auto* attribute = node->first_attribute("handler"); attribute != nullptr;
         attribute = attribute->next_attribute("handler")) {
        const std::string text = shared.ReplaceConstants(std::string(attribute->value(), attribute->value_size()));
        std::size_t start = 0;
        // For "a,b" the pieces are "a" (start moves to 2) and "b" (start moves to 4, past the size
        // 3, which ends the loop). Pieces are not trimmed, and a trailing comma or an empty text
        // yields an empty piece that is looked up like the others.
        while (start <= text.size()) {
            const std::size_t comma = std::min(text.find(',', start), text.size());
            const std::string piece = text.substr(start, comma - start);
            start = comma + 1;
            SmartComponent* component = DeclarativeUI::UIBuilderUtils::GetRequiredComponent(shared, piece, kLogCategory, kHint);
            auto* handler = dynamic_cast<GuiHandler*>(component);
            if (handler == nullptr)
                DeclarativeUI::UIBuilderUtils::ThrowWrongComponentType(piece, kLogCategory, kHint);
            LinkHandler(handler);
        }
    }
}

// Returns false so that a caller can set the code and leave in one statement.
bool LocalPresetManager::Fail(int code)
{
    mErrorCode = code;
    return false;
}

// Rebuilds mEntries, the list of parameters one load or save works on. An invalid target fails
// before the old list is cleared.
bool LocalPresetManager::InitParamIdsFromTarget(std::size_t target)
{
    if (target >= mTargets.size()) {
        OLOG(kLogCategory, CLog::kError, "InitParamIdsFromTarget", " Trying to set param ids from an out of bounds target");
        return Fail(1);
    }
    mEntries.clear();
    const auto addTarget = [this](const Target& items) {
        for (const TargetItem& item : items) {
            // A parameter declared on its own has no component whose visibility could exclude it.
            if (item.view == nullptr) {
                mEntries.push_back({item.paramId, true});
                continue;
            }
            bool include = true;
            // Visibility is read at the time of the call. Hidden views stay in the list with
            // include set to false, and a view that is no SmartComponent counts as shown.
            if (mSettings.saveOnlyShownTargets)
                if (const auto* component = dynamic_cast<const SmartComponent*>(item.view))
                    include = component->isShowing();
            const auto& entries = item.view->GetEntries();
            for (std::size_t i = 0; i < entries.size(); ++i) {
                // The front insertion happens per view, so later views end up ahead: with position
                // 1 and views (a0, a1) and (b0, b1), the order is b1, a1, a0, b0. The signed
                // comparison keeps a negative setting from matching any index.
                if (static_cast<long long>(i) == mSettings.prioritaryParam)
                    mEntries.insert(mEntries.begin(), {entries[i].paramId, include});
                else
                    mEntries.push_back({entries[i].paramId, include});
            }
        }
    };
    // Despite its name the setting also affects loading, since LoadPreset builds its list here
    // too. The target index must be valid even then.
    if (mSettings.saveAllTargets)
        for (const Target& items : mTargets)
            addTarget(items);
    else
        addTarget(mTargets[target]);
    // Drops parameters without a controller and those that are neither preset-relevant nor a
    // sample path.
    std::erase_if(mEntries, [this](const ParamEntry& entry) {
        const DeclarativeUI::IParameterController* controller = FindParameterController(entry.paramId);
        return controller == nullptr || !(controller->IsPresetRelevant() || controller->IsSamplePath());
    });
    return true;
}

std::string LocalPresetManager::GetLoadedPresetName(std::size_t target) const
{
    return target < mLoadedNames.size() ? mLoadedNames[target] : std::string();
}

void LocalPresetManager::SetLoadedPresetName(std::size_t target, const std::string& name)
{
    if (target >= mTargets.size())
        return;
    mLoadedNames[target] = name;
    // Without a controller the name is kept in mLoadedNames alone.
    if (DeclarativeUI::IParameterController* controller = FindParameterController(mPresetNameIds[target])) {
        const auto current = controller->GetData();
        // The parameter keeps its present data size: with 8 bytes, "Warm" is padded with four zero
        // bytes and "Warm Strings" is cut to "Warm Str", with no zero at the end. A negative size
        // is raised to 0 before the cast.
        std::vector<char> bytes(static_cast<std::size_t>(std::max(current.second, 0)), '\0');
        std::copy_n(name.begin(), std::min(name.size(), bytes.size()), bytes.begin());
        controller->SetData(bytes.data(), static_cast<int32_t>(bytes.size()), false);
    }
}

// Reacts to changes of a preset name parameter from the model, such as a restored value, and
// passes the name on to the handlers. With no handler linked it returns early and leaves
// mLoadedNames as it is.
void LocalPresetManager::UpdateViewFromModel(DeclarativeUI::ParamId id)
{
    if (id == DeclarativeUI::kNoParamId || mHandlers.empty())
        return;
    // If two blocks share one name parameter, the first of them is reported.
    const auto found = std::find(mPresetNameIds.begin(), mPresetNameIds.end(), id);
    if (found == mPresetNameIds.end())
        return;
    const auto target = static_cast<std::size_t>(found - mPresetNameIds.begin());
    const DeclarativeUI::IParameterController* controller = FindParameterController(id);
    if (controller == nullptr)
        return;
    std::string name = controller->GetValueAsString();
    // Removes the zero padding that SetLoadedPresetName writes. Without a zero byte, find gives
    // npos and min keeps the full size.
    name.resize(std::min(name.size(), name.find('\0')));
    mLoadedNames[target] = name;
    // A handler may link or unlink handlers while it is called, which would invalidate an
    // iteration over mHandlers. The copy is walked instead, and each pointer is looked up again
    // before use so that one removed meanwhile is skipped.
    const std::vector<GuiHandler*> handlers = mHandlers;
    for (GuiHandler* handler : handlers)
        if (std::find(mHandlers.begin(), mHandlers.end(), handler) != mHandlers.end())
            handler->OnPresetNameChanged(static_cast<int>(target), name);
}

// The loading flag, the preset manager's load state and the "LocalPresetLoading" signal of one load.
class LocalPresetManager::LoadScope {
public:
    // The flag is raised before the signal goes out, so a receiver that asks for another load is
    // refused.
    explicit LoadScope(LocalPresetManager& owner) : mOwner(owner)
    {
        mOwner.mPresetManager.SetLoadRequestId(1);
        mOwner.mLoading = true;
        (*mOwner.mLoadingSignal)(1);
    }
    // Runs on each way out of LoadPreset, exceptions included. The signal is sent while mLoading
    // is still true, so receivers cannot start a load from it either.
    ~LoadScope()
    {
        (*mOwner.mLoadingSignal)(0);
        mOwner.mLoading = false;
        mOwner.mPresetManager.SetLoadRequestId(0);
    }
    // A copy would send the end signal and reset the load state a second time.
    LoadScope(const LoadScope&) = delete;
    LoadScope& operator=(const LoadScope&) = delete;

private:
    LocalPresetManager& mOwner;
};

bool LocalPresetManager::LoadPreset(std::size_t index, std::size_t target)
{
    // Refuses a nested load before LoadScope exists, so the outer load's flag, signal and error
    // code stay untouched.
    if (mLoading)
        return false;
    LoadScope scope(*this);
    mErrorCode = 0;
    if (!InitParamIdsFromTarget(target))
        return false;
    const std::string path = GetPresetPathFromIdx(index);
    // Document and buffer are declared out here because root belongs to the document, and rapidxml
    // nodes can point into the parsed text; both must last until the records are read.
    auto document = std::make_unique<rapidxml::xml_document<char>>();
    std::string buffer;
    rapidxml::xml_node<char>* root = nullptr;
    try {
        root = OpenPreset(path, document, buffer);
    } catch (...) {
        // The entries serve the current operation only, so a failed load does not leave them
        // behind.
        mEntries.clear();
        throw;
    }
    // The records are collected before the first one is applied, so a file refused at this stage
    // opens no undo transaction and reaches no ApplyRecords.
    std::vector<Record> records;
    if (root == nullptr || !ReadRecords(root, path, records)) {
        mEntries.clear();
        return false;
    }
    const std::string name = GetPresetNameFromIdx(index);
    IUndoSystem* undo = GetUndoSystem();
    // The undo system is optional. The entry reads "Load Warm Pad", or starts with the history
    // description if one is set.
    if (undo != nullptr)
        undo->BeginTransaction((mSettings.historyDescription.empty() ? "Load" : mSettings.historyDescription) + " " +
                                   name,
                               mSettings.reverseUndo);
    ApplyRecords(records);
    // Written before EndTransaction, so the name change falls within the same transaction as the
    // values.
    SetLoadedPresetName(target, name);
    // Stored on success only: after a failed load, LoadNext and LoadPrevious still step from the
    // last preset that loaded.
    mLastTarget = target;
    mLastPreset = index;
    if (undo != nullptr)
        undo->EndTransaction(false);
    return true;
}

bool LocalPresetManager::SavePreset(const std::string& name, std::size_t target, bool failIfExists)
{
    mErrorCode = 0;
    const fs::path relative(name);
    // The name must stay below the user folder. "Bass/Deep" and "a..b" pass, since whole path
    // parts are compared; "../x", "a/../b", "/x" and an empty name fail with code 8.
    const bool leaves = name.empty() || name.front() == '/' ||
                        std::any_of(relative.begin(), relative.end(), [](const fs::path& part) {
                            return part == "..";
                        });
    if (leaves)
        return Fail(8);
    // Replaces the code 1 set by InitParamIdsFromTarget, so a save with a bad target reports 7.
    if (!InitParamIdsFromTarget(target))
        return Fail(7);
    const fs::path folder = fs::path(mFolder) / kUserFolder;
    boost::system::error_code error;
    // The error_code form does not throw and the code is not looked at; the result of WriteFile
    // decides.
    fs::create_directories(folder, error);
    // The extension is appended as text, so a dot in the name survives: "Lead 1.2" keeps its ".2".
    const std::string path = (folder / (name + "." + mSettings.extension)).string();
    if (failIfExists && fs::exists(path, error)) {
        mEntries.clear();
        return Fail(6);
    }
    const bool written = WriteFile(path);
    // Cleared before the result is tested, so that success and failure both leave the list empty.
    mEntries.clear();
    if (!written)
        return false;
    RefreshPresetList();
    SetLoadedPresetName(target, name);
    return true;
}

void LocalPresetManager::LinkHandler(GuiHandler* handler)
{
    // Null and already linked handlers are ignored, so a handler named twice in the XML is called
    // once per change.
    if (handler == nullptr || std::find(mHandlers.begin(), mHandlers.end(), handler) != mHandlers.end())
        return;
    // A handler belongs to one manager at a time; the old one must forget it, or it would keep a
    // pointer the handler's destructor no longer removes.
    if (handler->mManager != nullptr && handler->mManager != this)
        handler->mManager->UnlinkHandler(handler);
    handler->mManager = this;
    mHandlers.push_back(handler);
}

void LocalPresetManager::UnlinkHandler(GuiHandler* handler)
{
    std::erase(mHandlers, handler);
    // The back pointer is cleared only if it leads here, so a handler now owned by another manager
    // keeps its link.
    if (handler != nullptr && handler->mManager == this)
        handler->mManager = nullptr;
}

} // namespace Ondrel::JuceOndrelLib
