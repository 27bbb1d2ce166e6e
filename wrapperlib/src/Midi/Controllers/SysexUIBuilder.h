#pragma once

#include "xml/XmlForward.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Ondrel::WrapperLib {

class SysexComponent;
class SysexShared;

// Builds a controller screen file into the screen tree under the context's
// root: constants, components (with loops and conditions) and actions.
// Errors are logged in "controllers" and answered with false.
class SysexUIBuilder {
public:
    explicit SysexUIBuilder(SysexShared& shared) : mShared(shared) {}

    // A screen file is a few tens of kilobytes; a larger one is not read at all.
    static constexpr std::uintmax_t kMaxFileBytes = 4u << 20;

    bool BuildSysexBrowserFromFile(const std::string& path);
    bool BuildSysexBrowserFromXML(std::string text, const std::string& path);

    // The 64-bit djb2 hash over the tag's bytes taken as signed, by which tags are dispatched.
    static constexpr uint64_t TagHash(std::string_view tag)
    {
        uint64_t hash = 5381;
        for (const char c : tag)
            hash = hash * 33 + static_cast<uint64_t>(static_cast<int64_t>(static_cast<signed char>(c)));
        return hash;
    }

    // "text", "color" and "hide", in that order.
    static void ReadComponentAttributes(const rapidxml::xml_node<char>& node, SysexComponent& component,
                                        SysexShared& shared);

private:
    void Build(const rapidxml::xml_node<char>& rootNode);
    void BuildConstantsNode(const rapidxml::xml_node<char>* node);
    void BuildConstant(const rapidxml::xml_node<char>& node);
    void BuildSysexComponentsNode(rapidxml::xml_node<char>& node, SysexComponent& parent, int level);
    std::unique_ptr<SysexComponent> CreateComponent(const rapidxml::xml_node<char>& node, const std::string& name,
                                                    int level);
    // The attributes of the component's own tag.
    void ReadTagAttributes(const rapidxml::xml_node<char>& node, SysexComponent& component);
    void BuildActionsNode(rapidxml::xml_node<char>& node);
    void BuildConnect(const rapidxml::xml_node<char>& node);
    void BuildMultiConnect(const rapidxml::xml_node<char>& node);
    void BuildTabGroup(const rapidxml::xml_node<char>& node);
    void CallOnAllLoaded();

    SysexShared& mShared;
};

} // namespace Ondrel::WrapperLib
