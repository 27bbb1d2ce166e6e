/*
 * Translates a modulation matrix as the user sees it, with selectable rows and columns and an
 * amount per cell, into the engine's fixed table of one amount per source and destination. Create
 * reads the layout and maps amount parameters to cells both ways; the constructor listens to the
 * selectors and cell amounts. A single change goes through ParamChangedNotification and updates
 * the engine amounts it affects, while OnCurrentPresetChanged rebuilds the whole table. Both rely
 * on mRows and mCols, the decoded selectors, which must be up to date before ApplyCell runs.
 * Several cells may address one engine pair, and their amounts are summed.
 */
#include "Actions/ModMatrixManager.h"

#include "log/CException.h"
#include "DeclarativeUI/builder/SShared.h"
#include "Params/ParamFlags.h"
#include "Params/ParamInterface.h"
#include "Params/ParameterDescriptor.h"
#include "Utils/XMLNumericAttributes.h"
#include "VST3/controller/BaseController.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace Ondrel::WrapperLib {
namespace {

constexpr unsigned kMaxCount = 4294967295u;
// The engine amount that stands for no modulation; ApplyCell reaches it for a sum of 0.
constexpr float kNeutral = 0.5f;
// Selectors with more choices than this are never active.
constexpr uint32_t kMaxChoices = 2147483646u;

using Node = rapidxml::xml_node<char>;

std::string NodeName(const Node& node)
{
    // rapidxml does not have to zero-terminate names and values, hence the explicit sizes here and
    // in ParamOf.
    return std::string(node.name(), node.name_size());
}

// The node's "param", constants substituted, through the factory's table.
uint32_t ParamOf(const Node& node, const ParamNameToId& nameToId, const JuceOndrelLib::DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_attribute<char>* attribute = node.first_attribute("param");
    if (attribute == nullptr)
        throw CException("[ModMatrixManager] " + NodeName(node) + ": Attribute (param) required not defined", "Create",
                         __LINE__);
    return nameToId(shared.ReplaceConstants(std::string(attribute->value(), attribute->value_size())));
}

// Returns the first child of that name; further ones are ignored.
const Node& RequiredChild(const Node& node, const char* name)
{
    const Node* child = node.first_node(name);
    if (child == nullptr)
        throw CException(std::string("[ModMatrixManager] node ") + name + " missing", "Create", __LINE__);
    return *child;
}

unsigned Count(const Node& node, const char* name, const JuceOndrelLib::DeclarativeUI::SShared& shared)
{
    return XMLUtils::GetRequiredAttribute<unsigned>(name, &node, nullptr, shared.mNumericConstants, kMaxCount, "");
}

// The interface of an id computed in 64 bits; one past the id range is as unknown as any other.
ParamInterface* Listen(BaseController& controller, uint64_t id, IParamListener* listener)
{
    // Without this test the cast below would wrap, turning 4294967296 into 0, and the manager
    // would listen to an unrelated parameter.
    if (id > std::numeric_limits<uint32_t>::max())
        throw std::out_of_range("ParamInterface " + std::to_string(id) + " not found");
    return controller.GetParamInterface(static_cast<uint32_t>(id), listener);
}

} // namespace

ModMatrixManager::ModMatrixManager(BaseController* controller, const Layout& layout, AmountCells amountCells,
                                   CellAmounts cellAmounts)
    : PresetListenerAction(controller), mLayout(layout), mAmountCells(std::move(amountCells)),
      mCellAmounts(std::move(cellAmounts))
{
    if (mController != nullptr) {
        // Registered before the states are sized: a count larger than the parameter
        // table fails here instead of allocating for it.
        for (uint64_t r = 0; r < mLayout.nbRows; ++r)
            Listen(*mController, mLayout.firstGuiSrc + r, this);
        for (uint64_t c = 0; c < mLayout.nbCols; ++c)
            Listen(*mController, mLayout.firstGuiDest + c, this);
        for (const auto& [id, cell] : mAmountCells)
            mController->GetParamInterface(id, this);
        // Multiplied in 64 bits: 65536 sources by 65536 destinations would wrap to 0 in 32 bits
        // and skip the loop.
        const uint64_t engineCount = uint64_t{mLayout.nbEngineSrc} * mLayout.nbEngineDest;
        for (uint64_t k = 0; k < engineCount; ++k) {
            const uint64_t id = mLayout.firstAmount + k;
            // No listener is passed, as ParamChangedNotification does not handle engine amounts;
            // the call is there to look the parameter up.
            Listen(*mController, id, nullptr);
            // Engine amounts are computed from the selectors and cells, so a copy stored in a
            // preset would be a second source for the same value.
            if (mController->GetParamDescriptor(static_cast<uint32_t>(id)).HasFlag(ParamFlags::kSavedInPreset))
                throw CException(
                    "[ModMatrixManager] engine amounts parameter must not be saved in preset. Use notsedmodified=1",
                    "ModMatrixManager", __LINE__);
        }
    }
    mRows.resize(mLayout.nbRows);
    mCols.resize(mLayout.nbCols);
    // Set once mRows and mCols have their sizes: notifications index them, and IsIgnored drops
    // notifications while the flag is off.
    mEnabled = true;
}

std::unique_ptr<ModMatrixManager> ModMatrixManager::Create(const rapidxml::xml_node<char>& node,
                                                           const std::string& /*name*/,
                                                           const ParamNameToId& nameToId, BaseController* controller,
                                                           JuceOndrelLib::DeclarativeUI::SShared& shared)
{
    Layout layout;
    layout.nbRows = Count(node, "nb-rows", shared);
    layout.nbCols = Count(node, "nb-cols", shared);
    layout.nbEngineSrc = Count(node, "engine-src", shared);
    layout.nbEngineDest = Count(node, "engine-dest", shared);
    const Node& firstAmount = RequiredChild(node, "first_amount");
    const Node& firstGuiSrc = RequiredChild(node, "first_gui_src");
    const Node& firstGuiDest = RequiredChild(node, "first_gui_dest");
    layout.firstAmount = ParamOf(firstAmount, nameToId, shared);
    layout.firstGuiSrc = ParamOf(firstGuiSrc, nameToId, shared);
    layout.firstGuiDest = ParamOf(firstGuiDest, nameToId, shared);

    const Node* block = node.first_node("gui_amounts");
    if (block == nullptr)
        throw CException("[ModMatrixManager] must declare at least one gui_amounts node", "Create", __LINE__);
    // The same cells in two directions: amountCells finds the cell of a changed parameter,
    // cellAmounts finds the parameter of a cell while summing.
    AmountCells amountCells;
    CellAmounts cellAmounts;
    unsigned row = 0;
    unsigned col = 0;
    for (; block != nullptr; block = block->next_sibling("gui_amounts")) {
        const unsigned count = Count(*block, "nb_amounts", shared);
        const uint32_t first = ParamOf(*block, nameToId, shared);
        // An index left out falls back to the running position carried over from the previous
        // block, or to 0 for the first block.
        row = XMLUtils::GetAttribute<unsigned>("source_index", block, nullptr, shared.mNumericConstants, row,
                                               kMaxCount);
        col = XMLUtils::GetAttribute<unsigned>("dest_index", block, nullptr, shared.mNumericConstants, col,
                                               kMaxCount);
        // The range is tested per cell, so an oversized nb_amounts stops at the first cell outside
        // the matrix instead of filling the maps. It also rejects any cell when the matrix has no
        // rows or columns.
        for (unsigned k = 0; k < count; ++k) {
            // A cell beyond the declared matrix would index past the row and column states.
            if (row >= layout.nbRows || col >= layout.nbCols)
                throw CException("[ModMatrixManager] gui_amounts cell outside the matrix: row " + std::to_string(row) +
                                     " column " + std::to_string(col),
                                 "Create", __LINE__);
            const uint32_t id = first + k;
            // try_emplace keeps the first entry: an id that already has a cell, or a cell that
            // already has an amount, is not replaced by a later block.
            amountCells.try_emplace(id, Cell{row, col});
            cellAmounts.try_emplace(uint64_t{row} * layout.nbCols + col, id);
            // Cells fill row by row. With 4 columns, three amounts starting at row 0, column 2
            // land on (0,2), (0,3) and (1,0).
            if (++col == layout.nbCols) {
                col = 0;
                ++row;
            }
        }
        ++row;
    }
    return std::make_unique<ModMatrixManager>(controller, layout, std::move(amountCells), std::move(cellAmounts));
}

// Sources vary fastest in the engine's block of amounts: with 4 engine sources, source 2 and
// destination 1 give firstAmount + 2 + 1 * 4, that is firstAmount + 6. The constructor walks the
// same block, so layout and formula must change together. Both indexes are zero-based.
uint32_t ModMatrixManager::GetEngineAmountParamId(uint32_t src, uint32_t dest) const
{
    if (src >= mLayout.nbEngineSrc)
        throw CException("[ModMatrixManager] out of range src index.", "GetEngineAmountParamId", __LINE__);
    if (dest >= mLayout.nbEngineDest)
        throw CException("[ModMatrixManager] out of range dest index.", "GetEngineAmountParamId", __LINE__);
    return mLayout.firstAmount + src + dest * mLayout.nbEngineSrc;
}

// Splits the range 0 to 1 into choices + 1 equal steps, the first meaning "nothing selected". With
// 4 choices, 0.1 scales to 0.5 and is inactive, 0.5 scales to 2.5 and gives engine index 1, and
// 1.0 scales to 5, is held at 4 and gives index 3.
ModMatrixManager::SelectorState ModMatrixManager::DecodeSelector(float value, uint32_t choices)
{
    if (choices > kMaxChoices)
        return {};
    const float scaled = value * static_cast<float>(choices + 1);
    // Compared as floats first: NaN and values beyond the range never reach the conversion.
    uint32_t k = 0;
    if (scaled >= static_cast<float>(choices))
        k = choices;
    else if (scaled >= 1.0f)
        k = static_cast<uint32_t>(scaled);
    // Step 0 is the inactive one; it is also where NaN, negative values and a selector with 0
    // choices end up.
    if (k < 1)
        return {};
    return {static_cast<int32_t>(k - 1), true};
}

// During a preset load or while the controller is busy, single changes are dropped;
// OnCurrentPresetChanged does not ask this method and rebuilds everything from the parameters'
// values.
bool ModMatrixManager::IsIgnored(uint32_t source) const
{
    return !mEnabled || mController == nullptr || mController->IsPresetLoadingFlag() || mController->IsBusy() ||
           source == static_cast<uint32_t>(BaseController::kSourceStoreOnly) ||
           source == static_cast<uint32_t>(BaseController::kSourceLockedRestore);
}

void ModMatrixManager::ParamChangedNotification(uint32_t id, const ParamValue& value, uint32_t source)
{
    if (IsIgnored(source))
        return;
    // The lower bound is tested first so that the unsigned subtraction cannot wrap, and comparing
    // the difference avoids overflow in first + count. With firstGuiSrc 100 and 8 rows, id 103 is
    // row 3.
    if (id >= mLayout.firstGuiSrc && id - mLayout.firstGuiSrc < mLayout.nbRows)
        RowChanged(id - mLayout.firstGuiSrc, value.GetFloat());
    else if (id >= mLayout.firstGuiDest && id - mLayout.firstGuiDest < mLayout.nbCols)
        ColumnChanged(id - mLayout.firstGuiDest, value.GetFloat());
    else if (const auto cell = mAmountCells.find(id); cell != mAmountCells.end())
        ApplyCell(cell->second.row, cell->second.col);
}

// Moves a row from its old engine source to the new one. The old source must lose this row's share
// and the new one must gain it, for each active column. mRows is updated before any ApplyCell,
// which sums from the stored states and would otherwise still count the row under its old source.
void ModMatrixManager::RowChanged(uint32_t row, float value)
{
    const SelectorState old = mRows[row];
    mRows[row] = DecodeSelector(value, mLayout.nbEngineSrc);
    const bool active = mRows[row].active;
    // An inactive row contributed nothing, so there is no old source to correct and only the new
    // pairs are computed.
    if (!old.active) {
        for (uint32_t c = 0; c < mLayout.nbCols; ++c)
            if (mCols[c].active && active)
                ApplyCell(row, c);
        return;
    }
    const auto usesOld = [&](const SelectorState& state) { return state.active && state.engineIndex == old.engineIndex; };
    // Searched after the update, so this row counts too if its new value still decodes to the same
    // source.
    const bool stillUsed = std::any_of(mRows.begin(), mRows.end(), usesOld);
    for (uint32_t c = 0; c < mLayout.nbCols; ++c) {
        if (!mCols[c].active)
            continue;
        // If another row still feeds the old source, its pairs are summed again without this row.
        // If none does, ApplyCell would not reach those pairs any more, so they are set to neutral
        // directly.
        if (stillUsed) {
            for (uint32_t j = 0; j < mLayout.nbRows; ++j)
                if (usesOld(mRows[j]))
                    ApplyCell(j, c);
        } else {
            WriteEngineAmount(old.engineIndex, mCols[c].engineIndex, kNeutral);
        }
        if (active)
            ApplyCell(row, c);
    }
}

// The counterpart of RowChanged with rows and columns swapped: the old destination is summed again
// or set to neutral for each active row, then the new destination is computed. A change to one of
// the two usually belongs in the other.
void ModMatrixManager::ColumnChanged(uint32_t col, float value)
{
    const SelectorState old = mCols[col];
    mCols[col] = DecodeSelector(value, mLayout.nbEngineDest);
    const bool active = mCols[col].active;
    if (!old.active) {
        for (uint32_t r = 0; r < mLayout.nbRows; ++r)
            if (mRows[r].active && active)
                ApplyCell(r, col);
        return;
    }
    const auto usesOld = [&](const SelectorState& state) { return state.active && state.engineIndex == old.engineIndex; };
    const bool stillUsed = std::any_of(mCols.begin(), mCols.end(), usesOld);
    for (uint32_t r = 0; r < mLayout.nbRows; ++r) {
        if (!mRows[r].active)
            continue;
        if (stillUsed) {
            for (uint32_t i = 0; i < mLayout.nbCols; ++i)
                if (usesOld(mCols[i]))
                    ApplyCell(r, i);
        } else {
            WriteEngineAmount(mRows[r].engineIndex, old.engineIndex, kNeutral);
        }
        if (active)
            ApplyCell(r, col);
    }
}

// Recomputes the whole engine pair that this cell addresses, not just the cell's own share, so
// calling it twice or for several cells of one pair gives the same result. An inactive row or
// column addresses no pair and nothing is written.
void ModMatrixManager::ApplyCell(uint32_t row, uint32_t col)
{
    if (!mRows[row].active || !mCols[col].active)
        return;
    const int32_t src = mRows[row].engineIndex;
    const int32_t dest = mCols[col].engineIndex;
    float sum = 0.0f;
    for (uint32_t j = 0; j < mLayout.nbRows; ++j) {
        if (!mRows[j].active || mRows[j].engineIndex != src)
            continue;
        for (uint32_t i = 0; i < mLayout.nbCols; ++i)
            if (mCols[i].active && mCols[i].engineIndex == dest)
                sum += CellContribution(j, i);
    }
    // Maps a sum from -1 to 1 onto 0 to 1 around neutral. Cells of 0.4 and 0.2 on one pair sum to
    // 0.6 and give 0.8; a sum of 1.5 would give 1.25 and is held at 1.
    WriteEngineAmount(src, dest, std::clamp(kNeutral * sum + kNeutral, 0.0f, 1.0f));
}

// A cell without a declared amount adds 0. The key is the one Create builds, row * nbCols + col in
// 64 bits: with 8 columns, row 2 and column 3 give 19.
float ModMatrixManager::CellContribution(uint32_t row, uint32_t col) const
{
    const auto amount = mCellAmounts.find(uint64_t{row} * mLayout.nbCols + col);
    return amount == mCellAmounts.end() ? 0.0f : DisplayedValue(amount->second);
}

float ModMatrixManager::DisplayedValue(uint32_t id) const
{
    const float value = mController->GetParamInterface(id)->GetValue().GetFloat();
    // The descriptor's flip, clamp, curve and range: the amount as its knob shows it.
    return mController->GetParamDescriptor(id).mMapping.PositionToValue(value);
}

// Returns the raw position without the descriptor's mapping, because DecodeSelector does its own
// scaling.
float ModMatrixManager::SelectorValue(uint32_t id) const
{
    return mController->GetParamInterface(id)->GetValue().GetFloat();
}

void ModMatrixManager::WriteEngineAmount(int32_t src, int32_t dest, float value)
{
    ParamValue amount = ParamValue::FromFloat(value);
    // The indexes come from DecodeSelector or the loop bounds and lie below the engine counts, so
    // GetEngineAmountParamId does not throw for them.
    mController->SetParamValue(BaseController::kSourceController,
                               GetEngineAmountParamId(static_cast<uint32_t>(src), static_cast<uint32_t>(dest)),
                               amount);
}

// Rebuilds the engine table in three steps whose order matters. Neutral goes to every pair first,
// because ApplyCell writes only pairs that are selected now, and the others would keep the amounts
// of the previous preset.
void ModMatrixManager::OnCurrentPresetChanged()
{
    if (mController == nullptr)
        return;
    // The second condition ends the loop at once when there are no destinations, rather than
    // counting through the sources for nothing.
    for (uint32_t s = 0; s < mLayout.nbEngineSrc && mLayout.nbEngineDest != 0; ++s)
        for (uint32_t d = 0; d < mLayout.nbEngineDest; ++d)
            WriteEngineAmount(static_cast<int32_t>(s), static_cast<int32_t>(d), kNeutral);
    // All selectors are decoded before the first ApplyCell, since each sum looks at every row and
    // column.
    for (uint32_t r = 0; r < mLayout.nbRows; ++r)
        mRows[r] = DecodeSelector(SelectorValue(mLayout.firstGuiSrc + r), mLayout.nbEngineSrc);
    for (uint32_t c = 0; c < mLayout.nbCols; ++c)
        mCols[c] = DecodeSelector(SelectorValue(mLayout.firstGuiDest + c), mLayout.nbEngineDest);
    for (const auto& [id, cell] : mAmountCells)
        ApplyCell(cell.row, cell.col);
}

} // namespace Ondrel::WrapperLib
