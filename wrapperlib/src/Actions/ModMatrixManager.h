#pragma once

#include "Actions/PresetListenerAction.h"
#include "Params/HashMap.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::WrapperLib {

// "modmatrixmanager": keeps the engine's full modulation matrix (one amount per
// engine source and destination) in step with the panel's smaller matrix of
// row selectors, column selectors and amount cells. Engine amounts are derived
// values, rebuilt after every preset load and never saved.
class ModMatrixManager : public PresetListenerAction {
public:
    // The dimensions and first ids of the three parameter blocks.
    struct Layout {
        uint32_t nbCols = 0;
        uint32_t nbRows = 0;
        uint32_t nbEngineSrc = 0;
        uint32_t nbEngineDest = 0;
        uint32_t firstAmount = 0;
        uint32_t firstGuiSrc = 0;
        uint32_t firstGuiDest = 0;
    };
    struct Cell {
        uint32_t row;
        uint32_t col;
    };
    using AmountCells = HashMap<uint32_t, Cell>;     // GUI amount id -> cell
    using CellAmounts = HashMap<uint64_t, uint32_t>; // row * nbCols + col -> GUI amount id

    // Registers on every selector and GUI amount and joins the preset manager's
    // listeners (nothing without a controller); throws when an engine amount is saved in presets.
    ModMatrixManager(BaseController* controller, const Layout& layout, AmountCells amountCells,
                     CellAmounts cellAmounts);

    static std::unique_ptr<ModMatrixManager> Create(const rapidxml::xml_node<char>& node, const std::string& name,
                                                    const ParamNameToId& nameToId, BaseController* controller,
                                                    JuceOndrelLib::DeclarativeUI::SShared& shared);

    void ParamChangedNotification(uint32_t id, const ParamValue& value, uint32_t source) override;
    // Every engine amount back to neutral, then rebuilt from the loaded selectors and cells.
    void OnCurrentPresetChanged() override;

    // Throws for a source or destination outside the engine block.
    uint32_t GetEngineAmountParamId(uint32_t src, uint32_t dest) const;

    // A selector's value against n choices: the first step is none.
    struct SelectorState {
        int32_t engineIndex = 0;
        bool active = false;
    };
    static SelectorState DecodeSelector(float value, uint32_t choices);

    const Layout& GetLayout() const { return mLayout; }
    const AmountCells& GetAmountCells() const { return mAmountCells; }
    const CellAmounts& GetCellAmounts() const { return mCellAmounts; }

private:
    void RowChanged(uint32_t row, float value);
    void ColumnChanged(uint32_t col, float value);
    void ApplyCell(uint32_t row, uint32_t col);
    float CellContribution(uint32_t row, uint32_t col) const;
    float DisplayedValue(uint32_t id) const;
    float SelectorValue(uint32_t id) const;
    void WriteEngineAmount(int32_t src, int32_t dest, float value);
    bool IsIgnored(uint32_t source) const;

    Layout mLayout;
    std::vector<SelectorState> mRows;
    std::vector<SelectorState> mCols;
    AmountCells mAmountCells;
    CellAmounts mCellAmounts;
    bool mEnabled = false;
};

} // namespace Ondrel::WrapperLib
