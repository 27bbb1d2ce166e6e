#pragma once

// The keyboard navigation a GUI declares, read from the bundle's GUI files as the builder reads them:
// the "accessibilitylayer" nodes under "Main Layer" of the main file, each layer's components and
// nested layers in their order, a nested layer named by title alone taking its components from the
// file that declares it (a page's or popup's own file in gui_xml/). The titles come flattened, depth
// first: the order Tab visits the controls that show.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

class NavigationOrder {
public:
    // The GUI of the bundle's resource folder; empty when it declares no navigation.
    explicit NavigationOrder(const std::filesystem::path& resources)
    {
        std::vector<std::string> texts{Read(resources / "Orvex V3_gui.xml")};
        for (const auto& entry : std::filesystem::directory_iterator(resources / "gui_xml"))
            if (entry.path().extension() == ".xml")
                texts.push_back(Read(entry.path()));
        for (const std::string& text : texts)
            Declare(text);
    }

    // The components of the layer and of the layers nested in it, in Tab's order.
    std::vector<std::string> Titles(const std::string& layer = "Main Layer") const
    {
        std::vector<std::string> titles;
        Flatten(layer, 0, titles);
        return titles;
    }

private:
    struct Layer {
        // A component title, or a nested layer's title marked by a leading tab.
        std::vector<std::string> entries;
    };

    static std::string Read(const std::filesystem::path& file)
    {
        std::ifstream stream(file);
        return {std::istreambuf_iterator<char>(stream), {}};
    }

    static std::string Unescape(std::string text)
    {
        static const std::vector<std::pair<std::string, std::string>> entities{
            {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
        for (const auto& [entity, character] : entities)
            for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
                text.replace(at, entity.size(), character);
        return text;
    }

    // Every layer with entries, by title; a layer declared twice keeps the declaration with entries.
    void Declare(const std::string& text)
    {
        static const std::regex tag(R"re(<(/?)(accessibilitylayer|smartcomponent)\b([^>]*?)(/?)>)re");
        static const std::regex title(R"re(\btitle="([^"]*)")re");
        std::vector<std::string> open;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), tag); it != std::sregex_iterator(); ++it) {
            const std::smatch& match = *it;
            const bool closing = match[1] == "/";
            const bool empty = match[4] == "/";
            const std::string attributes = match[3];
            std::smatch named;
            const std::string name =
                std::regex_search(attributes, named, title) ? Unescape(named[1]) : std::string();
            if (match[2] == "smartcomponent") {
                // Only the entries of a layer: a component of the GUI's own tree has none open.
                if (!closing && !open.empty())
                    mLayers[open.back()].entries.push_back(name);
                continue;
            }
            if (closing) {
                if (!open.empty())
                    open.pop_back();
                continue;
            }
            if (!open.empty())
                mLayers[open.back()].entries.push_back("\t" + name);
            mLayers[name];
            if (!empty)
                open.push_back(name);
        }
    }

    void Flatten(const std::string& layer, int depth, std::vector<std::string>& titles) const
    {
        const auto found = mLayers.find(layer);
        if (found == mLayers.end() || depth > 16)
            return;
        for (const std::string& entry : found->second.entries) {
            if (!entry.empty() && entry.front() == '\t')
                Flatten(entry.substr(1), depth + 1, titles);
            else
                titles.push_back(entry);
        }
    }

    std::map<std::string, Layer> mLayers;
};
