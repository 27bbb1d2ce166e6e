#pragma once

#include "ButtonTestSupport.h"
#include "ColumnBrowser/TreeShape.h"
#include "MessagePopupTestSupport.h"

#include "ColumnBrowser/MCBTreeNode.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "widgets/columnbrowser/BrowserShowing.h"
#include "widgets/columnbrowser/IMCBBrowser.h"
#include "widgets/columnbrowser/MCBBrowserListContainer.h"
#include "widgets/lists/ZoomableComponent.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace OrvexTest {

using Ondrel::JuceOndrelLib::IMCBBrowser;
using Ondrel::JuceOndrelLib::MCBBrowserListContainer;
using Ondrel::JuceOndrelLib::MCBTreeNode;
using Ondrel::JuceOndrelLib::ZoomableComponent;

// "fixturebrowser": a browser whose tree is its "fixture" attribute (TreeShape text), whose default item is
// the node at its "default" path (names joined by '/') and whose DeleteItem records and answers as told.
class XmlFixtureBrowser : public IMCBBrowser {
public:
    XmlFixtureBrowser(rapidxml::xml_node<char>* node, const std::string& name, DUI::SShared& shared)
        : IMCBBrowser(node, name, shared, Roles(node, name, shared)),
          mFixture(Attribute(node, "fixture")),
          mDefaultPath(Attribute(node, "default"))
    {
    }

    void CreateDataTree() override
    {
        std::string_view text = mFixture;
        TreeShape::ParseChildren(*GetRoot(), text);
    }
    MCBTreeNode* GetDefaultItem() override { return Node(mDefaultPath); }
    void Save() override {}
    bool DeleteItem(MCBTreeNode* node) override
    {
        mDeleted.emplace_back(node->GetName());
        return mAnswer;
    }
    MCBTreeNode* Node(const std::string& path) const
    {
        return path.empty() || GetRoot() == nullptr ? nullptr : GetRoot()->FindByPath(path);
    }
    std::string Name(const MCBTreeNode* node) const { return node ? std::string(node->GetName()) : "-"; }
    std::string Current() const { return Name(GetCurrentNode()); }
    std::string PreSelected() const { return Name(GetPreSelectedNode()); }

    using IMCBBrowser::mLegacyActivated;
    using IMCBBrowser::mReorderFile;
    std::string mFixture;
    std::string mDefaultPath;
    bool mAnswer = true;
    std::vector<std::string> mDeleted;

private:
    static std::string Attribute(rapidxml::xml_node<char>* node, const char* name)
    {
        const auto* attribute = node->first_attribute(name);
        return attribute != nullptr ? std::string(attribute->value()) : std::string();
    }
    static DUI::ParamAttributesWithExpectedNames Roles(rapidxml::xml_node<char>* node, const std::string& name,
                                                       DUI::SShared& shared)
    {
        const auto attribute = DUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
        return {{}, attribute.paramNames, attribute.paramIds, shared.mGenerator};
    }
};

// Browsers built from inline GUI XML with the confirmation popup, parameters P0..P5 (texts of 64 bytes unless told; P4 a
// two-item switch), a clock the test steps and the on-screen test answered by the visibility of the parents.
class BrowserBench : public ButtonBench {
public:
    explicit BrowserBench(Ondrel::IPresetManager* presets = nullptr, size_t textSize = 64)
        : ButtonBench(presets, 800, 300)
    {
        for (int i = 0; i < 6; ++i) {
            FakeParameter parameter{"P" + std::to_string(i)};
            parameter.dataSize = textSize;
            parameter.data.assign(textSize, '\0');
            if (i == 4) {
                parameter = FakeParameter{"P4"};
                parameter.items = {"Off", "On"};
            }
            mParameters.push_back(parameter);
        }
        Ondrel::JuceOndrelLib::BrowserShowing::UseVisibilityChain(true);
        Root().setVisible(true);
    }
    ~BrowserBench() override { Ondrel::JuceOndrelLib::BrowserShowing::UseVisibilityChain(false); }

    DUI::SmartComponent* CreateCustomComponent(rapidxml::xml_node<char>* node, const std::string& name) override
    {
        if (std::string(node->name()) == "fixturebrowser")
            return new XmlFixtureBrowser(node, name, Shared());
        return nullptr;
    }

    // A browser named name over the view "<name> View" holding the flex "<name> Columns", with an item
    // template "<name> Item" (200 x 20), a column template "<name> List" (200 x 100), the roles bound to
    // P0..P4 and the attributes given.
    static std::string BrowserXml(const std::string& name, const std::string& tree, const std::string& defaultPath,
                                  const std::string& attributes = {}, const std::string& children = {}, int x = 0)
    {
        return "<fixturebrowser title='" + name + "' x='" + std::to_string(x) + "' y='0' w='400' h='150' fixture='" +
               tree + "' default='" + defaultPath + "' zoomable-component='" + name + " View' list-container='" +
               name + " Columns' item-template='" + name + " Item' list-template='" + name + " List' " +
               attributes + ">" + RoleParams() +
               "<zoomablecomponent title='" + name + " View' x='0' y='0' w='400' h='150' attached_comp='" + name +
               " Columns' zooming='false'><flex-horizontal title='" + name +
               " Columns' x='0' y='0' w='400' h='120' adapt-to-children-length='1'/></zoomablecomponent>"
               "<MCBBrowsertextitem title='" + name + " Item' x='0' y='0' w='200' h='20' list-names='-' "
               "text-color='ff000000' bg-color='ffeeeeee' bg-active-color='ff4060c0'/>"
               "<MCBBrowserlistcontainer title='" + name + " List' x='0' y='0' w='200' h='120'/>" + children +
               "</fixturebrowser>";
    }
    static std::string RoleParams()
    {
        std::string params;
        const char* roles[] = {"selected-item", "pre-selected-item", "selected-item-name", "pre-selected-item-name",
                               "legacy-activated"};
        for (int i = 0; i < 5; ++i)
            params += std::string("<multiple_params title='") + roles[i] + "' param='P" + std::to_string(i) + "'/>";
        return params;
    }
    bool BuildBrowser(const std::string& xml) { return Build(kMessagePopupXml + xml); }

    XmlFixtureBrowser& Browser(const std::string& name = "B") { return Get<XmlFixtureBrowser>(name); }
    // The text last written to parameter id; "<none>" when nothing was written.
    std::string LastText(int id)
    {
        std::string text = "<none>";
        for (const auto& [written, bytes] : Calls().data)
            if (written == id)
                text = std::string(bytes.data(), strnlen(bytes.data(), bytes.size()));
        return text;
    }
    void ForgetWrites() { Calls().data.clear(); }
    // The text parameter id holds before the build (cut to its size).
    void PresetText(int id, const std::string& text)
    {
        std::vector<char>& data = mParameters.at(static_cast<size_t>(id)).data;
        std::fill(data.begin(), data.end(), '\0');
        std::copy_n(text.begin(), std::min(text.size(), data.size() - 1), data.begin());
    }
    // The browser's animation reads the bench's clock from now on; Advance steps it.
    void UseTestClock(IMCBBrowser& browser)
    {
        browser.GetClock().Replace([this] { return mNow; });
    }
    void Advance(std::chrono::milliseconds by) { mNow += by; }

private:
    std::chrono::steady_clock::time_point mNow{};
};

} // namespace OrvexTest
