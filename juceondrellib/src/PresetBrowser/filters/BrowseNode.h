#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class IBrowseButton;
class SmartFilledController;

// One node of the tree a hardware controller browses: a filter category
// whose items are its choices, or a node whose children are.
struct BrowseNode {
    enum Kind {
        kInstruments = 0,
        kTypes = 1,
        kSubtypes = 2,
        kSoundBanks = 3,
        kCharacteristics = 4,
        kResults = 5,
        kFavorites = 6,
        kLikedSounds = 7,
        kTag = 8,
        kPlaylists = 9,
        kPlaylist = 10,
        kArtists = 11,
    };

    std::string name;
    SmartFilledController* category = nullptr;
    BrowseNode* parent = nullptr;
    std::vector<std::unique_ptr<BrowseNode>> children;
    int kind = kResults;
    IBrowseButton* view = nullptr;
    int selectedIndex = 0;
    // The choices are the category's items, not the children.
    bool itemsFromCategory = false;
    // Entering the node starts again at its first choice.
    bool resetOnEnter = true;
    // The virtual "Back" choice is selected.
    bool backPending = false;
    // 0: never passed through; 1 and 2: a node with one choice is passed
    // through (1 applying it, 2 not), 2 also one without choices.
    int skipMode = 0;

    BrowseNode* AddChild(std::string childName, int childKind, SmartFilledController* childCategory,
                         IBrowseButton* childView);
    // The choices: the category's items or the children.
    int GetItemCount() const;
    // The choice at the index; empty outside them.
    std::string GetItemName(int index) const;
    bool HasChildren() const { return !children.empty(); }
    BrowseNode* ChildAt(int index) const;
    // This node and every node below it lose their view (the page that owned them went).
    void ForgetViews();
};

} // namespace Ondrel::JuceOndrelLib
