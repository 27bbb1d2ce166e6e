#pragma once

#include "Undo/IUndoSystem.h"
#include "xml/XmlForward.h"
#include "widgets/lists/ResultList.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
}

class IUndoSystemGetter;

// One step of the undo history as a row: its name in every column.
struct SUndoSystemDisplayListRow {
    std::string name;
    std::string GetCellText(int /*column*/) const { return name; }
};

// The undo history as a result list: "Initial State" and one row per step,
// the current one selected; choosing a single row moves the history there.
// With the text gradient, older steps are drawn darker. It follows every
// change of the history; without one it shows nothing and does nothing.
// Message thread only.
class UndoSystemDisplayList : public SRows<SUndoSystemDisplayListRow>,
                              public ResultList,
                              public IUndoSystem::Listener {
public:
    UndoSystemDisplayList(const std::string& name, IUndoSystemGetter* getter, const SResultListInfos& style);
    ~UndoSystemDisplayList() override;

    // Errors of the list style throw Ondrel::CException.
    static std::unique_ptr<UndoSystemDisplayList> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                         DeclarativeUI::SShared& shared);

    void NotifySelectionChanged(const std::vector<int>& selection) override;
    void GetRowColours(juce::Colour& text, juce::Colour& secondary, int row) const override;
    void OnRowsChanged() override;
    void OnUndoSystemChanged() override;

    // The rows again from the history, the current step selected without telling anyone.
    void Refresh();

    bool mTextGradient = false;

private:
    IUndoSystemGetter* mGetter;
};

} // namespace Ondrel::JuceOndrelLib
