#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"
#include "widgets/keyboards/IKeyboard.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class IParameterControllerGenerator;
class SShared;
} // namespace DeclarativeUI

class EightPositionsKeyboardKey;

// "eight-positions-keyboard": a keyboard drawn in perspective from
// pre-rendered pictures. Each key has an upper part (and white keys with
// lower pictures a lower part); each part has up to eight pictures chosen by
// whether the key, the black key to its left and the white key to its left
// are down, so the side faces a pressed neighbour uncovers are drawn right.
// The picture folder holds "info.txt" and one folder "key_<note>" per key
// whose pictures are named "[upper|lower_]pos_<1..8>_x_<x>". Key i (in note
// order) plays the parameter firstParamId + i; a press writes the velocity of
// its height, the release 0; a drag moves the note from key to key. The parts
// lie on one layer, in picture pixels, scaled to the widget's width. Message
// thread only.
class EightPositionsKeyboard : public DeclarativeUI::SmartComponent,
                               public DeclarativeUI::ISmartComponentListener,
                               public IKeyboard {
public:
    static constexpr int kPositions = 8;

    struct KeyInfos {
        std::array<std::string, kPositions> lowerPaths{};
        std::array<std::string, kPositions> upperPaths{};
        std::array<int, kPositions> x{};
        std::array<int, kPositions> width{};
        std::array<int, kPositions> lowerHeight{};
        std::array<int, kPositions> upperHeight{};
        EightPositionsKeyboardKey* lowerKey = nullptr; // owned by the key layer
        EightPositionsKeyboardKey* upperKey = nullptr;
    };
    struct HeldNote {
        int soundingNote = 0;
        int x = -1;
        int y = -1;
    };
    struct Options {
        int firstParamId = -1;
        int firstNote = 0;
        bool transparency = false;
        float keyPositionScale = 1.0f;
    };

    EightPositionsKeyboard(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                           const Options& options);
    ~EightPositionsKeyboard() override;

    // Reads the attributes and the picture folder; creates no key. Failures throw Ondrel::CException.
    static std::unique_ptr<EightPositionsKeyboard> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                          DeclarativeUI::SShared& shared);
    // Fills the key table from the folder holding "info.txt" (imgPath may name "__SIZE__").
    void FillMapKeysInfos(const std::string& imgPath, int keyCount);
    // Throws for a picture name of neither form; keeps the root as "__SIZE__".
    void AddPositionPicture(KeyInfos& infos, const std::string& fullPath);

    void UpdateAfterChildrenLoading() override;
    // Creates, places and stacks the parts, then switches to placement relative to the parent.
    void InitAsynchronouslyAtTheEnd() override;
    void LayoutChildren() override;
    void RefreshScaledContent() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentToggled(DeclarativeUI::SmartComponent* component) override;

    int GetVelocity(int blackKey, bool flag, const int& y, const int& height) override;
    void NoteOnMouse(uint32_t inKeyNum, int velocity, int inParentKey);
    void NoteOffMouse(uint32_t inParentKey);
    void UpdateKey(uint32_t note);
    void UpdateKeysLayout();

    const std::map<uint32_t, KeyInfos>& GetKeys() const { return mKeys; }
    const std::unordered_map<int, HeldNote>& GetHeld() const { return mHeld; }
    SmartComponent& GetKeyLayer() { return mKeyLayer; }
    int GetLayerWidth() const { return mLayerWidth; }
    float GetXScale() const { return mXScale; }
    float GetBlackKeyHeightRatio() const { return mBlackKeyHeightRatio; }
    bool IsBlackRatioKnown() const { return mBlackRatioKnown; }
    // Fixes the ratio from "black-key-height" (applied once the widget's height is known).
    void SetBlackKeyHeight(int height);

private:
    EightPositionsKeyboardKey* AsKey(DeclarativeUI::SmartComponent* component) const;
    // Listened to, visible, and a child of the key layer in front of or behind the others.
    void AddPart(EightPositionsKeyboardKey& part, bool front);
    void MeasureBlackRatio(const juce::Image& image);
    // The part's own position size from the image manager's size cache (read and cached on a miss).
    static bool CachedImageSize(const std::string& path, int& width, int& height);
    float LayerScale() const { return mXScale * mOptions.keyPositionScale; }
    void RemoveKeyListeners();

    DeclarativeUI::IParameterControllerGenerator* mGenerator;
    std::map<uint32_t, KeyInfos> mKeys;
    std::unordered_map<int, HeldNote> mHeld;
    Options mOptions;
    float mXScale = 1.0f;
    int mLayerWidth = -1;
    SmartComponent mKeyLayer;
    float mBlackKeyHeightRatio = 1.0f;
    bool mBlackRatioKnown = false;
    int mBlackKeyHeight = 0;
};

} // namespace Ondrel::JuceOndrelLib
