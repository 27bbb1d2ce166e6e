#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/signals/Signals.h"
#include "DeclarativeUI/signals/Slots.h"
#include "xml/XmlForward.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
}

// The "param_block_modifier" action: works on the instances of a module
// that exists several times, each a block of parameters addressed by its
// index. Its slots reset one index's blocks to their defaults, copy or move
// (cut) one index onto another and swap two, leaving the parameters of the
// ignore lists alone; "group" children list, per index, the first
// parameter of each family's block when blocks are not equally spaced.
// Every write is an ordinary change of one parameter. Message thread only.
class ParamBlockModifier : public DeclarativeUI::ISmartComponentListener,
                           public DeclarativeUI::IViewControlled,
                           public DeclarativeUI::Slots,
                           public DeclarativeUI::Signals {
public:
    struct Block {
        uint32_t mFirstParamId;
        uint32_t mSize;
        // Ids in the block this record describes, ascending.
        std::vector<uint32_t> mCopyIgnore;
        std::vector<uint32_t> mSwapIgnore;
    };
    static constexpr const char* kLogCategory = "gui";

    // The action of the node; throws Ondrel::CException on a declaration error.
    static ParamBlockModifier* Create(rapidxml::xml_node<char>* node, const std::string& name,
                                      DeclarativeUI::SShared& shared);

    ParamBlockModifier(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                       std::vector<uint32_t> ids, std::vector<std::vector<Block>> groups);
    ~ParamBlockModifier() override;

    void UpdateViewFromModel(DeclarativeUI::ParamId /*id*/) override {}

    void ResetBlock(int index);
    void PasteBlock(int inSrcIdx, int inDestIdx, bool cut);
    void SwapBlock(int inLIdx, int inRIdx);

    const std::vector<std::vector<Block>>& GetGroups() const { return mGroups; }
    bool HasGroups() const { return mHasGroups; }
    int GetMaxIndex() const { return mMaxIndex; }
    int GetBlockSize() const { return mBlockSize; }

protected:
    // Creates the four signals on first request.
    bool RegisterSignalImpl(const std::string& name) override;

private:
    using Signal = DeclarativeUI::NamedSignal<void()>;
    struct Declaration;

    static void AddBlock(Declaration& declaration, const std::string& text);
    static void ReadIgnoreList(Declaration& declaration, rapidxml::xml_node<char>* node, bool copy);
    static void ReadGroupAttributes(Declaration& declaration, rapidxml::xml_node<char>* node);
    static std::vector<uint32_t> ParameterList(const Declaration& declaration);

    // Logs and refuses an index out of range (or, with groups, without a list).
    bool CheckIndex(int index) const;
    // The block list of an index and the multiplier of its blocks' sizes.
    std::pair<const std::vector<Block>*, uint32_t> ListOf(int index) const;
    uint32_t Count(const Block& block) const;
    DeclarativeUI::IParameterController* ControllerOf(uint32_t id) const;
    static void Reset(DeclarativeUI::IParameterController& controller);
    static void Emit(const std::unique_ptr<Signal>& signal);

    std::vector<std::vector<Block>> mGroups;
    bool mHasGroups;
    int mMaxIndex = -1;
    int mBlockSize = -1;
    std::unique_ptr<Signal> mBeforePaste;
    std::unique_ptr<Signal> mAfterPaste;
    std::unique_ptr<Signal> mBeforeSwap;
    std::unique_ptr<Signal> mAfterSwap;
    // The controllers of the parameter list by id, for look-ups in a block's pass.
    std::vector<std::pair<uint32_t, DeclarativeUI::IParameterController*>> mControllers;
};

} // namespace Ondrel::JuceOndrelLib
