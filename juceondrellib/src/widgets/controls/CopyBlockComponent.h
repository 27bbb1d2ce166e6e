#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "widgets/buttons/Button.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace juce {
class PopupMenu;
}

namespace Ondrel {
class IPresetManager;
}

namespace Ondrel::JuceOndrelLib {

// "copyblockcomp": a button on one of N identical blocks that offers a
// "Copy to" menu of the other blocks. Choosing one emits "PerformCopyPaste"
// (source, destination; 0-based) then "CopyItemClickedVoid", inside one undo
// transaction named after the copy unless one is already open. Bound to a
// block-order data parameter (one byte per block), the chosen entry is
// translated through that order. It copies nothing itself.
class CopyBlockComponent : public Button, public DeclarativeUI::IViewControlled {
public:
    struct Settings {
        std::string blockName;
        int index = 1;    // own block, from 1
        int nbBlocks = 0; // N
        bool useLetters = false;
        std::vector<std::string> indexNames;
        std::vector<std::string> menuItemNames;
    };

    CopyBlockComponent(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                       DeclarativeUI::ParamId paramId, Settings settings, Ondrel::IPresetManager* presetManager);
    ~CopyBlockComponent() override;

    // Errors throw Ondrel::CException with the texts of the attributes.
    static std::unique_ptr<CopyBlockComponent> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                      DeclarativeUI::SShared& shared,
                                                      Ondrel::IPresetManager* presetManager);

    // The other blocks' items, ids first + block (from 0), in block order.
    void AddCopyItemsToMenu(juce::PopupMenu& menu, int first, const std::string& prefix);
    // A chosen id (0 or foreign ids ignored): the copy signals inside one transaction.
    void OnCopyMenuItemChosen(int chosen, int first);
    // "A".."Z" with letters (then "0"), the index names, else k + 1.
    std::string GetBlockLabel(int block) const;

    // Opens the menu (asynchronously); its answer runs the copy, then the release and exit the menu consumed.
    void mouseDown(const juce::MouseEvent& e) override;
    void UpdateAfterChildrenLoading() override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;

    const std::vector<uint8_t>& GetOrder() const { return mOrder; }
    int GetIndex() const { return mSettings.index; }

protected:
    bool RegisterSlotImpl(const std::string& name) override;

private:
    bool IsBound() const { return HasController(); }
    int TranslateDestination(int chosenBlock) const;

    Settings mSettings;
    std::vector<uint8_t> mOrder;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int, int)>> mPerformCopyPasteSignal;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mCopyItemClickedSignal;
    Ondrel::IPresetManager* mPresetManager;
};

} // namespace Ondrel::JuceOndrelLib
