/*
 * Builds the toolbar browser's tree from the preset browser controller and carries a pick back to
 * it. CreateDataTree copies the instrument's records, hangs leaves on their addresses and sorts
 * them into folders; GetDefaultItem then finds where to start in that tree. SelectNode passes a
 * picked leaf on, adjusts the filters to its folder and refills or drops the Filter folder. The
 * leaves point into two record vectors, so nodes must go before their records are replaced. The
 * name of the last folder is shared state that tells a pick in a new folder from one in the same
 * folder.
 */
#include "widgets/columnbrowser/MCBToolbarBrowser.h"

#include "Catalogue/InstrumentCatalogue.h"
#include "Catalogue/TypeSubtypeTable.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "Preset/manager/IPresetManager.h"
#include "PresetBrowser/toolbar/BrowserToolbarPreset.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "text/StringUtils.h"
#include "Utils/XMLTextAttributes.h"
#include "widgets/columnbrowser/MCBBrowserListContainer.h"
#include "widgets/columnbrowser/MCBPresetTreeNode.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string_view>

namespace Ondrel::JuceOndrelLib {

namespace {

// The instruments whose presets hold their parts as slot identities.
bool HoldsPartsAsSlots(int instrumentId)
{
    return instrumentId == 1 || instrumentId == 50 || instrumentId == 60;
}

// The walk starts at the node's parent, so a folder does not count as below itself, and a null
// node is below nothing.
bool IsBelow(const MCBTreeNode* node, const MCBTreeNode& ancestor)
{
    for (const MCBTreeNode* up = node != nullptr ? node->GetParent() : nullptr; up != nullptr; up = up->GetParent())
        if (up == &ancestor)
            return true;
    return false;
}

// The leaf keeps the address of the record, so the caller must pass an element of a vector that
// will not grow or be replaced while the leaf exists.
void AddPresetLeaf(MCBTreeNode& folder, const PresetDataId& preset)
{
    folder.AddChild(std::make_unique<MCBPresetTreeNode>(preset.name, &preset));
}

} // namespace

MCBToolbarBrowser::MCBToolbarBrowser(const rapidxml::xml_node<char>* node, const std::string& name,
                                     DeclarativeUI::SShared& shared,
                                     DeclarativeUI::ParamAttributesWithExpectedNames&& params,
                                     IPresetManager* presetManager)
    : IMCBBrowser(node, name, shared, std::move(params)), mPresetManager(presetManager)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    // The order of the pieces matters: FolderNames puts the subtype folders in the order in which
    // the types are listed here.
    mSubtypeTypes = StringUtils::SplitKeepingEmptyPieces(
        XMLUtils::GetAttributeString(shared, "show-subtypes-for-types", node, style, ""), ';');
}

MCBToolbarBrowser::~MCBToolbarBrowser() = default;

std::unique_ptr<MCBToolbarBrowser> MCBToolbarBrowser::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                             DeclarativeUI::SShared& shared,
                                                             IPresetManager* presetManager)
{
    const auto attribute = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    return std::make_unique<MCBToolbarBrowser>(
        node, name, shared,
        DeclarativeUI::ParamAttributesWithExpectedNames{{}, attribute.paramNames, attribute.paramIds, shared.mGenerator},
        presetManager);
}

PresetBrowserController& MCBToolbarBrowser::Controller() const
{
    // The controller is looked up on each call and not kept, so one created after this browser is
    // still found.
    PresetBrowserController* controller =
        mPresetManager != nullptr ? mPresetManager->FindPresetBrowserController() : nullptr;
    if (controller == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    return *controller;
}

bool MCBToolbarBrowser::IsFiltering(PresetBrowserController& controller) const
{
    const int listMode = controller.GetListMode();
    return controller.HasActiveFilters() || listMode == 1 || listMode == 2;
}

const std::map<std::string, std::vector<std::string>>& MCBToolbarBrowser::SubtypeTable() const
{
    // The range check keeps negative ids and kAnyInstrument away from the catalogue lookup; both
    // use the instruments' table.
    const bool effect = mInstrumentId >= 0 && mInstrumentId < kAnyInstrument &&
                        InstrumentCatalogue::GetCategory(static_cast<uint32_t>(mInstrumentId)) ==
                            InstrumentCatalogue::kEffectCategory;
    return effect ? TypeSubtypeTable::Effects() : TypeSubtypeTable::Instruments();
}

std::vector<std::string> MCBToolbarBrowser::FolderNames(PresetBrowserController& controller) const
{
    // Listed types are replaced by their subtypes, which come first. With types Bass, Lead, Pad,
    // the listed type Lead and its subtypes Hard and Soft, the names become Hard, Soft, Bass, Pad.
    std::vector<std::string> types = controller.GetTypeNames(mPresetMode, "", 2, mInstrumentId);
    const auto& table = SubtypeTable();
    std::vector<std::string> names;
    for (const std::string& type : mSubtypeTypes) {
        const auto listed = std::find(types.begin(), types.end(), type);
        if (listed == types.end())
            continue;
        if (const auto subtypes = table.find(type); subtypes != table.end())
            names.insert(names.end(), subtypes->second.begin(), subtypes->second.end());
        // The type's own name goes, so that its presets are not offered under a type folder as
        // well as under the subtypes. The iterator is not used after this.
        types.erase(listed);
    }
    names.insert(names.end(), types.begin(), types.end());
    // A name met again (a subtype two listed types share) makes one folder.
    std::set<std::string> seen;
    // The set is captured by reference, so copies the algorithm makes of the predicate share it.
    // The first occurrence keeps its place.
    names.erase(std::remove_if(names.begin(), names.end(), [&](const std::string& n) { return !seen.insert(n).second; }),
                names.end());
    return names;
}

void MCBToolbarBrowser::FillFilterFolder(MCBTreeNode& folder, PresetBrowserController& controller)
{
    // The leaves go before the records they point at.
    ForgetNodesBelow(folder);
    // ForgetNodesBelow has to run first, as it follows parent links from the selected nodes, which
    // would dangle once the children are removed.
    folder.RemoveAllChildren();
    mFilterPresets.clear();
    const auto& rows = controller.GetModel().ResultRows();
    mFilterPresets.reserve(rows.size());
    for (const auto& row : rows)
        mFilterPresets.push_back(row.identity);
    // Addresses are taken in a second loop, when the vector has its final size, so no growth can
    // move a record a leaf already points at.
    for (const PresetDataId& preset : mFilterPresets)
        AddPresetLeaf(folder, preset);
}

void MCBToolbarBrowser::ForgetNodesBelow(const MCBTreeNode& folder)
{
    // With no children nothing can be selected below the folder, so the tree generation stays as
    // it is.
    if (folder.GetChildCount() == 0)
        return;
    // The generation moves on before the nodes go, whether or not one of them was selected.
    ++mTreeGeneration;
    if (IsBelow(mPreSelectedNode, folder))
        mPreSelectedNode = nullptr;
    if (IsBelow(mCurrentNode, folder))
        mCurrentNode = nullptr;
}

MCBTreeNode* MCBToolbarBrowser::TopFolder(size_t index) const
{
    return mRoot != nullptr ? mRoot->GetChild(index) : nullptr;
}

MCBTreeNode* MCBToolbarBrowser::TopFolderNamed(const std::string& name) const
{
    if (mRoot == nullptr)
        return nullptr;
    // The first match in root order wins, so the fixed folders, which are added first, come before
    // a type folder of the same name.
    for (size_t i = 0; i < mRoot->GetChildCount(); ++i)
        if (MCBTreeNode* folder = mRoot->GetChild(i); folder != nullptr && folder->GetName() == name)
            return folder;
    return nullptr;
}

bool MCBToolbarBrowser::DeleteItem(MCBTreeNode*)
{
    return false;
}

void MCBToolbarBrowser::Save() {}

void MCBToolbarBrowser::CreateDataTree()
{
    // The old tree is replaced before either record vector changes, because its leaves point into
    // both. If Controller throws below, the new root is left without folders.
    ReplaceTree(CreateFolderNode("", false));
    mRoot->SetDepth(-1);
    mFilterPresets.clear();
    PresetBrowserController& controller = Controller();

    // The part being edited of a multi-part preset, else the preset itself.
    const PresetData& current = mPresetManager->GetCurrentPreset();
    const PresetDataId* shown = &current.id;
    const int part = mPresetManager->GetCurrentPartIndex();
    // Part numbers start at 1 while slots start at 0: part 2 shows slots[1]. Part 0, or a part
    // beyond the slots, keeps the preset's own record.
    if (HoldsPartsAsSlots(current.id.instrumentId) && part > 0 && static_cast<size_t>(part - 1) < current.slots.size())
        shown = &current.slots[static_cast<size_t>(part - 1)];
    // An id of 0 is turned into kAnyInstrument here, so the later queries and SubtypeTable see the
    // value that stands for every instrument.
    mInstrumentId = shown->instrumentId == 0 ? kAnyInstrument : shown->instrumentId;
    mPresetMode = mInstrumentId == 26 ? 1 : kAnyMode;
    // From here on mPresets must not change until the next rebuild, since the All leaves and the
    // type leaves hold addresses of its elements.
    mPresets = controller.GetPresets(mPresetMode, mInstrumentId);

    auto all = CreateFolderNode(kAllFolder, false);
    all->ReserveChildren(mPresets.size());
    for (const PresetDataId& preset : mPresets)
        AddPresetLeaf(*all, preset);
    mRoot->AddChild(std::move(all));
    // Filter has to be the second child: GetDefaultItem and SelectNode look for it at index 1.
    // Without filtering that index holds the first type folder, if there is one.
    if (IsFiltering(controller)) {
        auto filter = CreateFolderNode(kFilterFolder, false);
        FillFilterFolder(*filter, controller);
        mRoot->AddChild(std::move(filter));
    }

    const std::vector<std::string> names = FolderNames(controller);
    std::vector<std::unique_ptr<MCBTreeNode>> folders;
    folders.reserve(names.size());
    // The keys are views into the strings of names, so names must stay alive and unchanged while
    // this map is used.
    std::map<std::string_view, size_t> byName;
    for (const std::string& name : names) {
        byName.emplace(name, folders.size());
        folders.push_back(CreateFolderNode(name, false));
    }
    // Each preset's folder (its subtype's, else its type's) is found once; the counts size the folders.
    constexpr size_t kNoFolder = static_cast<size_t>(-1);
    std::vector<size_t> folderOf(mPresets.size(), kNoFolder);
    std::vector<size_t> counts(folders.size(), 0);
    for (size_t i = 0; i < mPresets.size(); ++i) {
        // A preset with subtype Hard and type Lead goes to the folder Hard if there is one, else
        // to Lead; with neither it is listed under All only.
        auto folder = byName.find(mPresets[i].subtype);
        if (folder == byName.end())
            folder = byName.find(mPresets[i].type);
        if (folder != byName.end()) {
            folderOf[i] = folder->second;
            ++counts[folder->second];
        }
    }
    for (size_t f = 0; f < folders.size(); ++f)
        folders[f]->ReserveChildren(counts[f]);
    // The leaves follow the order of mPresets, so a folder lists its presets in the same order as
    // All does.
    for (size_t i = 0; i < mPresets.size(); ++i)
        if (folderOf[i] != kNoFolder)
            AddPresetLeaf(*folders[folderOf[i]], mPresets[i]);
    // Folders without presets are dropped here, so a name from FolderNames need not have a folder
    // in the tree.
    for (auto& folder : folders)
        if (folder->GetChildCount() > 0)
            mRoot->AddChild(std::move(folder));
}

MCBTreeNode* MCBToolbarBrowser::GetDefaultItem()
{
    PresetBrowserController& controller = Controller();
    const bool filtering = IsFiltering(controller);
    const std::vector<std::string> selectedTypes = controller.GetTypesController().GetSelectedNames();
    const PresetDataId& current = mPresetManager->GetCurrentPreset().id;
    const bool oneType = selectedTypes.size() == 1;
    const bool otherFilters = controller.HasActiveFiltersExceptTypes();

    MCBTreeNode* folder = nullptr;
    bool byFilters = true;
    // A single selected type with no other filter leads to its own folder, even while the Filter
    // folder exists. The folder may be missing, which ends in a null result below.
    if (oneType && !otherFilters) {
        folder = TopFolderNamed(selectedTypes.front());
    } else if (filtering) {
        folder = TopFolder(1);
    } else if (oneType) {
        // Other filters without filtering: the folder of the current preset's subtype, or else its type.
        for (size_t i = 0; folder == nullptr && mRoot != nullptr && i < mRoot->GetChildCount(); ++i) {
            MCBTreeNode* candidate = mRoot->GetChild(i);
            if (candidate->GetName() == current.subtype || candidate->GetName() == current.type)
                folder = candidate;
        }
    } else {
        // Nothing narrows the list, so All is searched, and a miss falls back to the first leaf of
        // the tree instead of to a folder.
        byFilters = false;
        folder = TopFolder(0);
    }
    if (byFilters && folder == nullptr)
        return nullptr;

    if (MCBTreeNode* item = folder != nullptr ? folder->FindChild(current.name) : nullptr) {
        // Remembering the folder now keeps SelectNode from taking a pick of this item for a change
        // of folder.
        mLastFolderName = std::string(folder->GetName());
        if (mDispatcher != nullptr)
            mDispatcher->OnBrowserClicked(this);
        return item;
    }
    if (byFilters) {
        // The current preset is not in the folder the filters point to, so the folder itself is
        // selected. SelectNode stops after the base selection for a folder, so no preset becomes
        // current.
        SelectNode(folder, false, true);
        return folder;
    }
    MCBTreeNode* first = mRoot != nullptr ? mRoot->GetFirstLeaf() : nullptr;
    if (first != nullptr && first->GetParent() != nullptr)
        mLastFolderName = std::string(first->GetParent()->GetName());
    return first;
}

void MCBToolbarBrowser::UpdateFilters(PresetBrowserController& controller, const std::string& folderName)
{
    std::vector<std::string> subtypes;
    if (!mSubtypeTypes.empty()) {
        // This repeats the walk of FolderNames, so a folder counts as a subtype only under a
        // listed type that the controller offers for this instrument. The two must be kept in
        // step.
        std::vector<std::string> types = controller.GetTypeNames(mPresetMode, "", 2, mInstrumentId);
        const auto& table = SubtypeTable();
        for (const std::string& type : mSubtypeTypes) {
            const auto listed = std::find(types.begin(), types.end(), type);
            if (listed == types.end())
                continue;
            if (const auto entry = table.find(type); entry != table.end() &&
                std::find(entry->second.begin(), entry->second.end(), folderName) != entry->second.end())
                subtypes.push_back(folderName);
            types.erase(listed);
        }
    }
    // A subtype folder sets only the subtype selection; other folders set the type selection,
    // which All empties.
    if (!subtypes.empty())
        controller.GetSubtypesController().SetSelectedNames(subtypes, false);
    else
        controller.GetTypesController().SetSelectedNames(
            folderName == kAllFolder ? std::vector<std::string>{} : std::vector<std::string>{folderName}, false);
    // The selections are set first, then the model of active filters is rebuilt, and only then is
    // the list filtered.
    controller.GetActiveFiltersModel().Rebuild();
    controller.filterPresetList(true, true);
}

void MCBToolbarBrowser::SelectNode(MCBTreeNode* node, bool preSelect, bool fromNavigation)
{
    if (node == nullptr)
        return;
    IMCBBrowser::SelectNode(node, preSelect, fromNavigation);
    // Folders and mere pre-selections end here; only a real pick of a preset leaf reaches the
    // controller.
    auto* leaf = dynamic_cast<MCBPresetTreeNode*>(node);
    if (leaf == nullptr || leaf->mPreset == nullptr || preSelect)
        return;
    PresetBrowserController& controller = Controller();
    // The record is copied: a Filter leaf and its record may go while the filters follow the pick.
    const PresetDataId preset = *leaf->mPreset;
    // The file the database holds for it: the factory bank lies in the bundle, not in the database's folders.
    const std::string path = controller.GetModel().GetPresetFilePath(preset, true);
    // The folder name is copied as well, because the leaf may be destroyed below when the Filter
    // folder is refilled. Neither node nor leaf may be used after that.
    const std::string folderName = leaf->GetParent() != nullptr ? std::string(leaf->GetParent()->GetName()) : "";
    const int listMode = controller.GetListMode();
    const auto& rows = controller.GetModel().ResultRows();
    // List mode 0 never counts, even if the path is among the rows; such a pick goes through the
    // folder logic.
    const bool inResults = listMode != 0 && std::any_of(rows.begin(), rows.end(), [&](const PresetResultRow& row) {
                               return row.filePath == path;
                           });
    if (inResults) {
        // With the name cleared, a later pick outside the results counts as a change of folder,
        // unless it comes from Filter.
        mLastFolderName.clear();
    } else {
        // A pick in Filter is no change of folder: its leaves show the present results, so those
        // filters must stay.
        const bool folderChanged = folderName != mLastFolderName && folderName != kFilterFolder;
        if (folderChanged &&
            (folderName == kAllFolder || listMode == 1 || listMode == 2 || controller.HasActiveFiltersExceptTypes())) {
            controller.ResetHardwareBrowsing();
            controller.ClearAllFilters(true);
            controller.SelectPresetByPath(path);
        }
        // Asked only now, because clearing the filters above may have changed the answer.
        bool filtering = IsFiltering(controller);
        bool needsFilterUpdate = true;
        if (folderName == kAllFolder) {
            const std::vector<size_t> at = mPreSelectedNode != nullptr ? mPreSelectedNode->GetIndexPath()
                                                                       : std::vector<size_t>{};
            // For a pick in All, the first index of the pre-selected node tells its top folder.
            // While filtering, 0 is All and 1 is Filter, so a path of 2, 5 lies in a type folder
            // and asks for an update, but 1, 5 does not. Without filtering the type folders start
            // at 1.
            needsFilterUpdate = !at.empty() && at.front() > (filtering ? 1u : 0u);
        } else if (!controller.HasActiveFiltersExceptTypes()) {
            const std::vector<std::string> types = controller.GetTypesController().GetSelectedNames();
            // If the folder's type is already the only selected one, the filters fit the pick and
            // are not set again.
            filtering = filtering || (types.size() == 1 && types.front() == folderName);
        }
        if (needsFilterUpdate && !filtering)
            UpdateFilters(controller, folderName);

        if (folderChanged && mRoot != nullptr && mRoot->GetChildCount() >= 2) {
            MCBTreeNode* filter = TopFolder(1);
            // The name is checked because index 1 is a type folder when the tree was built without
            // Filter.
            if (filter->GetDisplayName() == kFilterFolder) {
                if (needsFilterUpdate || controller.GetListMode() != 0) {
                    FillFilterFolder(*filter, controller);
                } else {
                    // The order matters: the selection lets go of the leaves, the leaves go with
                    // their folder, and only then are the records they point at cleared.
                    ForgetNodesBelow(*filter);
                    mRoot->RemoveChild(1);
                    mFilterPresets.clear();
                }
                // The columns are rebuilt from the changed tree before the lists are laid out and
                // painted.
                RefreshColumns();
                RelayoutLists();
                repaint();
            }
        }
        // Set after all comparisons with the former folder, and also for Filter.
        mLastFolderName = folderName;
    }

    // The page's list selects the pick where it lists it, as a click there would.
    if (!controller.SelectPresetByPath(path))
        controller.GetModel().SetCurrentPreset(preset, path, -1);
    if (auto* toolbar = dynamic_cast<BrowserToolbarPreset*>(controller.GetToolbar()))
        toolbar->PreviousNextReloadTimer();
    // The index path is read anew, since removing Filter shifts the folders behind it by one. Each
    // level selects in its own list: a path of 2, 5 selects item 2 in list 0 and item 5 in list 1.
    // The node may be null by now if it lay in the refilled folder.
    if (mPreSelectedNode != nullptr) {
        const std::vector<size_t> at = mPreSelectedNode->GetIndexPath();
        for (size_t i = 0; i < at.size(); ++i)
            GetOrCreateList(i)->SelectItem(at[i], false);
    }
}

} // namespace Ondrel::JuceOndrelLib
