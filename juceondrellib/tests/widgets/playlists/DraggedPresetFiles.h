#pragma once

// What the tag list and the playlists menu are given to drop: presets dragged from the result list, and
// the page around them (the result list and the two filter lists the browser controller looks up).
#include "ResultListTestSupport.h"

#include "PresetBrowser/controller/IPresetDragSource.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

namespace OrvexTest {

class DraggedPresetFiles : public juce::Component, public Ondrel::JuceOndrelLib::IPresetDragSource {
public:
    std::vector<Ondrel::JuceOndrelLib::DraggedPreset> GetDraggedPresets() override
    {
        std::vector<Ondrel::JuceOndrelLib::DraggedPreset> presets;
        for (const std::string& path : paths)
            presets.push_back({{}, path});
        return presets;
    }
    int GetNumDraggedPresets() const override { return static_cast<int>(paths.size()); }
    std::vector<std::string> paths;
};

inline std::string ResultListAndFiltersXml()
{
    return "<zoomablecomponent title='PRL View' x='220' y='0' w='360' h='250' attached_comp='PRL Body'"
           " zooming='false'><presetbrowserresultlist title='PRL Body' x='0' y='0' w='360' h='250'" +
           kListStyle + "/></zoomablecomponent>"
           "<smartfilledcomponent title='List Packs Filter' x='220' y='260' w='300' h='100' item-h='20'/>"
           "<smartfilledcomponent title='List Types Filter' x='220' y='360' w='300' h='100' item-h='20'/>";
}

} // namespace OrvexTest
