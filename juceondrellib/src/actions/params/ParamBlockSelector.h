#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/signals/Signals.h"
#include "xml/XmlForward.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
}

// The "param_block_selector" action: one editor for a module that exists
// several times. A discrete parameter chooses the instance; every target
// view (widgets and parameter-bound actions the XML names) is re-bound from
// the parameters of the block shown so far to those of the chosen block.
// Several block families, each of its own size, may follow one index.
// Message thread only.
class ParamBlockSelector : public DeclarativeUI::ISmartComponentListener,
                           public DeclarativeUI::IViewControlled,
                           public DeclarativeUI::Signals {
public:
    struct Block {
        uint32_t mFirstParamId;
        int32_t mSize;
    };
    struct Target {
        DeclarativeUI::IViewControlled* mView;
        // Per entry of the view: the family of its parameter, or null.
        std::vector<const Block*> mBlockOfParam;
        std::vector<bool> mInBlock;
    };

    // The action of the node; throws Ondrel::CException on a declaration error.
    static ParamBlockSelector* Create(rapidxml::xml_node<char>* node, const std::string& name,
                                      DeclarativeUI::SShared& shared);

    ParamBlockSelector(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                       DeclarativeUI::ParamId controllingId, std::vector<Block> blocks, bool firstItemNone,
                       bool ignoreOutsideBlocks);
    ~ParamBlockSelector() override;

    // Connects the envelope editors among the targets to "BlockUpdating".
    void onAllGUILoaded() override;
    //---IViewControlled: the controlling parameter chose an item.
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;

    // Re-binds every target to the block of index (no range check).
    void SelectBlockIndex(int index);
    // Throws when a parameter of the view lies in two families, or outside
    // every family unless such parameters are ignored.
    void AddTarget(const std::string& targetName, DeclarativeUI::IViewControlled* view);
    // The component's descendants, depth first, without the excluded names and their subtrees.
    void AddTargetChildren(const DeclarativeUI::SmartComponent& component, const std::vector<std::string>& excluded);
    std::string DescribeBlocks();

    const std::vector<Block>& GetBlocks() const { return mBlocks; }
    const std::vector<Target>& GetTargets() const { return mTargets; }
    int GetCurrentBlockIdx() const { return mCurrentBlockIdx; }
    int GetMaxBlockIdx() const { return mMaxBlockIdx; }

private:
    void ReadTargets(rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared);
    void Shift(const Target& target, int step);

    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mBlockUpdating;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mBlockUpdated;
    // Complete before the first target: the targets point into it.
    std::vector<Block> mBlocks;
    int mCurrentBlockIdx = 0;
    int mMaxBlockIdx = -1;
    bool mParamFirstItemNone;
    bool mIgnoreParamsOutsideBlockRange;
    std::vector<Target> mTargets;
};

} // namespace Ondrel::JuceOndrelLib
