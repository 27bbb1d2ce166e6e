// A macro panel that records what the mapping manager and the selectors ask of it.
#pragma once

#include "Mapping/IMacroPanel.h"

#include <string>
#include <vector>

class RecordingMacroPanel : public Ondrel::WrapperLib::IMacroPanel {
public:
    void UpdateMappingRows() override { mEvents.push_back("rows"); }
    void UpdateMacroKnobs() override { mEvents.push_back("knobs"); }
    void RebindMappingRows(uint32_t slot) override { mEvents.push_back("rebind " + std::to_string(slot)); }
    void RepaintAssignButton() override { mEvents.push_back("repaint"); }
    void EmitOpenEditViewPanel(int part) override { mEvents.push_back("edit view " + std::to_string(part)); }
    void EmitOpenMacroPanel() override { mEvents.push_back("open"); }
    void EmitCloseMacroPanel() override { mEvents.push_back("close"); }

    // The events since the last call.
    std::vector<std::string> Take()
    {
        std::vector<std::string> events;
        events.swap(mEvents);
        return events;
    }

    std::vector<std::string> mEvents;
};
