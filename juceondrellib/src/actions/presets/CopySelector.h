#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/signals/Signals.h"
#include "DeclarativeUI/signals/Slots.h"
#include "xml/XmlForward.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class CopyIcon;
namespace DeclarativeUI {
class SShared;
template <typename Sig>
class NamedSignal;
} // namespace DeclarativeUI

// "copyselector": a row of copy icons driven through a two-click copy and
// paste. The first click chooses the source and asks for a copy
// ("TrigCopy"); the second chooses the target (or the whole selection) and
// asks for a paste ("TrigPaste") inside one undo transaction that
// "PasteDone" closes. The choice is published in parameters: the index
// parameter, N target flags, then N selection flags. Message thread only.
class CopySelector : public DeclarativeUI::ISmartComponentListener,
                     public DeclarativeUI::IViewControlled,
                     public DeclarativeUI::Signals,
                     public DeclarativeUI::Slots {
public:
    enum Mode { kCopyMode = 0, kPasteMode = 1 };
    static constexpr int kActiveStatus = 3;

    static CopySelector* Create(rapidxml::xml_node<char>* node, const std::string& name,
                                DeclarativeUI::SShared& shared);

    CopySelector(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                 std::vector<unsigned int> paramIds, unsigned long nbComponents, bool showOnCopy);
    ~CopySelector() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;

    // A click on one of the icons.
    void Click(CopyIcon& icon);
    void PasteDone();

    int GetMode() const { return mMode; }
    uint64_t GetCurrentIndex() const { return mCurrentIndex; }
    bool IsTransactionOpen() const { return mTransactionOpen; }
    const std::vector<bool>& GetSelection() const { return mSelection; }
    const std::string& GetCopyText() const { return mCopyText; }
    const std::string& GetCopiedText() const { return mCopiedText; }
    const std::string& GetPasteText() const { return mPasteText; }
    bool GetShowOnCopy() const { return mShowOnCopy; }

private:
    void SelectIndex(uint64_t k);
    void WriteAt(uint64_t position, float value);
    bool Selected(uint64_t k) const;
    void OpenTransaction(uint64_t k);
    void UpdateIconTexts();
    void AddIcon(CopyIcon* icon);

    std::vector<uint32_t> mParamIds;
    uint64_t mCurrentIndex = 0;
    int32_t mMode = kCopyMode;
    std::vector<CopyIcon*> mIcons;
    std::string mCopyText;
    std::string mCopiedText;
    std::string mPasteText;
    uint64_t mNbComponents;
    std::vector<bool> mSelection;
    bool mTransactionOpen = false;
    std::string mTransactionName;
    bool mShowOnCopy;
    bool mResetToFirstIndex = true;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mTrigCopy;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mTrigPaste;
};

} // namespace Ondrel::JuceOndrelLib
