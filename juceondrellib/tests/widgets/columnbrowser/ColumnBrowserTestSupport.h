#pragma once

#include "ButtonTestSupport.h"
#include "ColumnBrowser/MCBTreeNode.h"
#include "DeclarativeUI/builder/SShared.h"
#include "widgets/columnbrowser/IMCBBrowser.h"
#include "widgets/columnbrowser/MCBBrowserItem.h"
#include "widgets/columnbrowser/MCBBrowserListContainer.h"
#include "widgets/columnbrowser/MCBSeparator.h"

#include <memory>
#include <string>
#include <vector>

namespace OrvexTest {

using Ondrel::JuceOndrelLib::IMCBBrowser;
using Ondrel::JuceOndrelLib::IMCBBrowserItem;
using Ondrel::JuceOndrelLib::MCBBrowserItem;
using Ondrel::JuceOndrelLib::MCBBrowserListContainer;
using Ondrel::JuceOndrelLib::MCBSeparator;
using Ondrel::JuceOndrelLib::MCBTreeNode;

// A browser over one folder of leaves named by the test, shown in column 0, that journals what its items and
// columns ask of it.
class RecordingBrowser : public IMCBBrowser {
public:
    RecordingBrowser() : IMCBBrowser("browser"), mRoot(std::make_unique<MCBTreeNode>("root", false)) {}

    MCBTreeNode& Add(const std::string& name, bool isLeaf = true, bool isFactory = true)
    {
        auto node = std::make_unique<MCBTreeNode>(name, isLeaf);
        node->mIsFactory = isFactory;
        MCBTreeNode& added = *node;
        mRoot->AddChild(std::move(node));
        return added;
    }
    void AddMany(size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            Add("Row " + std::to_string(i));
    }

    MCBTreeNode* FindNode(int32_t listIndex, int64_t row) override
    {
        return listIndex == 0 && row >= 0 ? mRoot->GetChild(static_cast<size_t>(row)) : nullptr;
    }
    bool OnItemClicked(int32_t listIndex, int64_t row) override
    {
        mCalls.push_back("clicked(" + std::to_string(listIndex) + "," + std::to_string(row) + ")");
        return false;
    }
    void SelectNode(MCBTreeNode* node, bool, bool) override { mCalls.push_back("select(" + NameOf(node) + ")"); }
    void DeleteItemWithConfirmation(MCBTreeNode* node) override { mCalls.push_back("delete(" + NameOf(node) + ")"); }
    bool DeleteItem(MCBTreeNode*) override { return false; }
    void Save() override {}
    MCBTreeNode* GetDefaultItem() override { return nullptr; }
    void CreateDataTree() override {}
    void Close() override { mCalls.push_back("close"); }
    bool keyPressed(const juce::KeyPress& key) override
    {
        mCalls.push_back("key(" + std::to_string(key.getKeyCode()) + ")");
        return true;
    }

    void SetPreSelection(bool on) { mPreSelection = on; }
    void SetCloseOnDoubleClick(bool on) { mCloseOnDoubleClick = on; }
    void SetPreSelectedNode(MCBTreeNode* node) { mPreSelectedNode = node; }
    void SetIconTexts(std::string leaf, std::string leafActive)
    {
        mLeafIconText = std::move(leaf);
        mLeafIconTextActive = std::move(leafActive);
    }
    std::vector<std::string> Take() { return std::exchange(mCalls, {}); }
    MCBTreeNode& Root() { return *mRoot; }

private:
    static std::string NameOf(const MCBTreeNode* node) { return node ? std::string(node->GetName()) : "null"; }

    std::unique_ptr<MCBTreeNode> mRoot;
    std::vector<std::string> mCalls;
};

// Items and columns built from inline GUI XML, with a recording browser playing the browser's part: it makes
// the template copies and hands them to the columns as the browser does.
class ColumnBench : public ButtonBench {
public:
    ColumnBench() : ButtonBench(nullptr, 400, 300) {}

    // The browser's copy of the XML item template (id "Template_Item", not a factory item, named like it).
    static std::unique_ptr<IMCBBrowserItem> TemplateCopy(IMCBBrowserItem& declared)
    {
        std::unique_ptr<IMCBBrowserItem> copy = declared.CreateItem("Template_Item");
        copy->mFactoryItem = false;
        copy->InitFromTemplate(declared, -1, {});
        return copy;
    }
    static std::unique_ptr<MCBSeparator> SeparatorCopy(const MCBSeparator& declared, const MCBBrowserListContainer& column)
    {
        auto copy = declared.Clone("tmp", declared.mShared);
        copy->setBounds(declared.getBounds());
        column.SetUpSeparator(*copy, declared, MCBBrowserListContainer::kNoRow, MCBBrowserListContainer::kNoRow, 0, 0);
        return copy;
    }
    // Adopts the column as column 0 of the browser with the item template and the separators that exist.
    MCBBrowserListContainer& Adopt(const std::string& column, const std::string& item = "Item",
                                   const std::string& rowSeparator = "", const std::string& columnSeparator = "")
    {
        auto& list = Get<MCBBrowserListContainer>(column);
        list.SetBrowser(&mBrowser);
        list.SetListIndex(0);
        list.SetItemTemplate(TemplateCopy(Get<MCBBrowserItem>(item)));
        if (!rowSeparator.empty())
            list.SetRowSeparatorTemplate(SeparatorCopy(Get<MCBSeparator>(rowSeparator), list));
        if (!columnSeparator.empty())
            list.SetColumnSeparatorTemplate(SeparatorCopy(Get<MCBSeparator>(columnSeparator), list));
        return list;
    }
    RecordingBrowser& Browser() { return mBrowser; }

private:
    RecordingBrowser mBrowser;
};

// Gives a browser built in code a 200 x 100 column template and a 200 x 20 item template, so that its
// navigation makes columns (unplaced: there is no list container).
inline void InstallCodeTemplates(IMCBBrowser& browser)
{
    static Ondrel::JuceOndrelLib::DeclarativeUI::SShared shared;
    MCBBrowserItem declared("Item", &shared, "Declared_Template");
    declared.setBounds(0, 0, 200, 20);
    declared.UpdateAfterChildrenLoading();
    auto column = std::make_unique<MCBBrowserListContainer>(nullptr, "List template", &shared);
    column->setBounds(0, 0, 200, 100);
    column->UpdateAfterChildrenLoading();
    auto itemTemplate = declared.CreateItem("Template_Item");
    itemTemplate->InitFromTemplate(declared, -1, {});
    browser.SetTemplates(std::move(column), std::move(itemTemplate));
}

inline size_t CreatedCount(const MCBBrowserListContainer& list)
{
    size_t count = 0;
    for (const IMCBBrowserItem* item : list.GetItems())
        count += item != nullptr ? 1 : 0;
    return count;
}

} // namespace OrvexTest
