#pragma once

#include "ColumnBrowser/MCBTreeNode.h"

namespace Ondrel {
class PresetDataId;
}

namespace Ondrel::JuceOndrelLib {

// A leaf of the toolbar browser's tree: one preset. The record belongs to the browser, which keeps it alive
// for as long as the leaf exists.
class MCBPresetTreeNode : public MCBTreeNode {
public:
    MCBPresetTreeNode(const std::string& name, const PresetDataId* preset)
        : MCBTreeNode(name, name, true), mPreset(preset)
    {
    }

    const PresetDataId* mPreset = nullptr;
};

} // namespace Ondrel::JuceOndrelLib
