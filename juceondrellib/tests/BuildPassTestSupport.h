#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "DeclarativeUI/builder/UIBuilderTagTable.h"
#include "GuiFixtures.h"
#include "GuiTestSupport.h"
#include "UIBuilderTestSupport.h"

#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace OrvexTest {

namespace DUI = Ondrel::JuceOndrelLib::DeclarativeUI;

// Made before the builder that it is given to, deleted after it.
struct RootHolder {
    RootHolder(int width, int height) : mRoot(std::make_unique<DUI::SmartComponent>("Root"))
    {
        mRoot->setSize(width, height);
    }
    std::unique_ptr<DUI::SmartComponent> mRoot;
};

// A builder over a root component named "Root" (400 x 300 unless told).
class PassBuilder : private RootHolder, public DUI::UIBuilder {
public:
    explicit PassBuilder(int slotIndex = 0, int width = 400, int height = 300,
                         Ondrel::JuceOndrelLib::IMidiAssignmentManager* midi = nullptr,
                         Ondrel::IPresetManager* presets = nullptr)
        : RootHolder(width, height), UIBuilder(presets, midi, mRoot.get(), slotIndex)
    {
    }
    DUI::IParameterController* CreateParameterController(int, DUI::SmartComponent*, DUI::IViewControlled*) override
    {
        return nullptr;
    }
    void RebindParameterController(DUI::IParameterController*, int) override {}
    DUI::SShared& Shared() { return mShared; }
    DUI::SmartComponent& Root() { return *mRoot; }
    double Constant(const std::string& name) { return mShared.mNumericConstants[name]; }

    // Builds path (a main GUI file) and answers the pass result.
    bool Build(const std::string& path, rapidxml::xml_node<char>* componentsNode = nullptr)
    {
        return BuildUI(path, "", "", false, componentsNode);
    }
    // The last error without the thrower's "(file:line)".
    std::string ErrorMessage() const
    {
        const std::string& text = GetLastError();
        const std::size_t cut = text.rfind('(');
        return cut == std::string::npos || text.back() != ')' ? text : text.substr(0, cut);
    }
};

// Widgets need a place and a size: each start tag of a widget gets x, y
// (0) and w, h (10) where it lacks them. Grouping and definition tags, and
// widgets with a predefined style, stay as written.
inline std::string Boxed(const std::string& xml)
{
    static const std::regex tag(R"(<([A-Za-z_][-\w:]*)([^>]*?)(/?)>)");
    static const std::vector<std::string> kept{"components", "params", "xmlfile_component", "template", "attribute",
                                               "templates", "actions", "rootnode", "layout",
                                               "predefined-styles", "predefined-style", "lookandfeel", "color"};
    std::string out;
    auto last = xml.cbegin();
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), tag); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        out.append(last, m[0].first);
        std::string attributes = m[2];
        if (std::find(kept.begin(), kept.end(), m[1].str()) == kept.end() &&
            attributes.find("predefined-style=") == std::string::npos)
            for (const auto& [name, value] : {std::pair{"x", "0"}, {"y", "0"}, {"w", "10"}, {"h", "10"}})
                if (!std::regex_search(attributes, std::regex(std::string("\\b") + name + "=")))
                    attributes += std::string(" ") + name + "='" + value + "'";
        out += "<" + m[1].str() + attributes + m[3].str() + ">";
        last = m[0].second;
    }
    out.append(last, xml.cend());
    return out;
}

// A GUI main file: syntax version, then the body inside the root element.
inline std::string GuiFile(const std::string& body, int syntaxVersion = 1)
{
    return "<rootnode syntax_version='" + std::to_string(syntaxVersion) + "'>" + body + "</rootnode>";
}

// Names of the components in the smart-children tree under parent, depth first.
inline void CollectTree(const DUI::SmartComponent& parent, std::vector<std::string>& names, int depth = 0)
{
    for (const auto& entry : parent.GetSmartChildren()) {
        names.push_back(std::string(static_cast<std::size_t>(depth) * 2, ' ') + entry.name);
        if (entry.child)
            CollectTree(*entry.child, names, depth + 1);
    }
}

inline std::vector<std::string> Tree(const DUI::SmartComponent& root)
{
    std::vector<std::string> names;
    CollectTree(root, names);
    return names;
}

// Replaces a row's creator while it lives; the calls go to Calls().
class RecordingCreator {
public:
    explicit RecordingCreator(std::string_view tag, bool alternate = false)
        : mHash(DUI::TagTable::Hash(tag)), mAlternate(alternate)
    {
        mPrevious = alternate ? DUI::TagTable::SetAlternateCreator(mHash, &RecordAlternate)
                              : DUI::TagTable::SetCreator(mHash, &Record);
    }
    ~RecordingCreator()
    {
        if (mAlternate)
            DUI::TagTable::SetAlternateCreator(mHash, mPrevious);
        else
            DUI::TagTable::SetCreator(mHash, mPrevious);
        Calls().clear();
    }
    RecordingCreator(const RecordingCreator&) = delete;
    RecordingCreator& operator=(const RecordingCreator&) = delete;

    // "<row class>/<name>" per call, alternate calls marked "alt:".
    static std::vector<std::string>& Calls()
    {
        static std::vector<std::string> calls;
        return calls;
    }

private:
    static std::unique_ptr<DUI::SmartComponent> Record(const DUI::CreatorArgs& args)
    {
        Calls().push_back(std::string(args.row.className) + "/" + args.name);
        return std::make_unique<DUI::SmartComponent>(args.name);
    }
    static std::unique_ptr<DUI::SmartComponent> RecordAlternate(const DUI::CreatorArgs& args)
    {
        Calls().push_back("alt:" + std::string(args.row.className) + "/" + args.name);
        return std::make_unique<DUI::SmartComponent>(args.name);
    }

    uint64_t mHash;
    bool mAlternate;
    DUI::ComponentCreator mPrevious = nullptr;
};

} // namespace OrvexTest
