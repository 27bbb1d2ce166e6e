// The library-wide constants and the scale table: exact values, counts and
// the properties their readers rely on.
#include "DeclarativeUI/builder/SharedConstants.h"

#include <gtest/gtest.h>
#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace OJ = Ondrel::JuceOndrelLib;

TEST(SharedConstants, TableOfValues)
{
    const std::string allowed = OJ::ValidFileNameCharacters;
    EXPECT_EQ(allowed.size(), 74u);
    EXPECT_NE(allowed.find(' '), std::string::npos);
    EXPECT_NE(allowed.find('\''), std::string::npos);
    EXPECT_EQ(allowed.find('"'), std::string::npos);
    EXPECT_EQ(OJ::kPresetTypeExtraCharacters, "+,;:!?=<>#/\\\"");
    EXPECT_EQ(OJ::kPresetTypeExtraCharacters.size(), 13u);

    namespace FX = OJ::EffectNames;
    EXPECT_EQ(std::string(FX::kDualInnerShadow) + "-over-children", FX::kDualInnerShadowOverChildren);
    EXPECT_EQ(FX::kDualInnerShadowOverChildren, "dual-inner-shadow-over-children");
    EXPECT_EQ(FX::kDualInnerShadowAllowApproximation, "dual-inner-shadow-allow-approximation");
    EXPECT_EQ(std::string(FX::kDropPrefix) + std::string(FX::kShadow), FX::kDropShadow);
    EXPECT_EQ(std::string(FX::kInnerPrefix) + std::string(FX::kShadow), FX::kInnerShadow);
    EXPECT_EQ(FX::kInnerShadowOverChildren, "inner-shadow-over-children");
    // The drop shadow has no over-children option.
    for (std::string_view name : {FX::kDropShadow, FX::kDropShadowAllowApproximation, FX::kShadowColor,
                                  FX::kShadowRadius, FX::kShadowOffset, FX::kUseCache, FX::kOn})
        EXPECT_EQ(name.find("over-children"), std::string_view::npos) << name;

    EXPECT_EQ(OJ::kEasingNames.size(), 31u);
    EXPECT_EQ(OJ::kEasingNames.front(), "Linear");
    EXPECT_EQ(OJ::kEasingNames[3], "InOutQuad");
    EXPECT_EQ(OJ::kEasingNames.back(), "BounceEaseInOut");

    namespace TS = OJ::TextStyle;
    EXPECT_EQ(TS::NameById().size(), 11u);
    EXPECT_EQ(TS::NameById().at(9), "maintitle");
    EXPECT_EQ(TS::NameById().at(10), "above-header");
    EXPECT_EQ(TS::IdByName().at("tips"), 7);
    EXPECT_EQ(TS::IdByChooserRow().at(7), 7);
    EXPECT_THROW(TS::IdByChooserRow().at(11), std::out_of_range);
    EXPECT_EQ(OJ::SwitchState::NameById().at(1), "SwitchOn");
    EXPECT_EQ(OJ::SwitchState::NameById().at(2), "SwitchOff");
    EXPECT_EQ(OJ::SwitchState::IdByName().at("SwitchOff"), 2);
    EXPECT_THROW(OJ::SwitchState::IdByName().at("switchon"), std::out_of_range);

    EXPECT_EQ(OJ::ReservedDeviceNames().size(), 22u);
    EXPECT_EQ(OJ::ReservedDeviceNames().count("COM1"), 1u);
    EXPECT_EQ(OJ::ReservedDeviceNames().count("LPT9"), 1u);
    EXPECT_EQ(OJ::ReservedDeviceNames().count("com1"), 0u);

    EXPECT_EQ(OJ::kLikedTag, "Liked");
    EXPECT_EQ(OJ::kBankImageName, "__Bank_Image");
    EXPECT_EQ(OJ::kResourcesUrlKey, "ResourcesUrl");
    EXPECT_EQ(OJ::kFaqUrlKey, "FAQUrl");
    EXPECT_EQ(OJ::kUserBank, "User");
    EXPECT_EQ(OJ::kPlaylists, "Playlists");
    EXPECT_EQ(OJ::kFunctionEditorRoles.size(), 13u);
    EXPECT_EQ(OJ::kFunctionEditorRoles.front(), "horizontal-grid");
    EXPECT_EQ(OJ::kFunctionEditorRoles[9], "feedback-next-segment-index-additional");
    EXPECT_EQ(OJ::kFunctionEditorRoles.back(), "current-preset-path");
    EXPECT_EQ(OJ::kFunctionData, "function-data");
    EXPECT_EQ(OJ::kSelectedItem, "selected-item");
    EXPECT_EQ(OJ::LegacyPlaylist::kConcertExtension, ".pvconcert");
}

TEST(SharedConstants, FallbackPreviewDocumentParsesToComponentsWithTwoChildren)
{
    std::string text = OJ::PreviewDocument::Join({});
    EXPECT_NE(text.find(OJ::PreviewDocument::kMessage), std::string::npos);
    rapidxml::xml_document<char> document;
    document.parse<0>(text.data());
    const rapidxml::xml_node<char>* root = document.first_node();
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->name(), "components");
    EXPECT_EQ(root->next_sibling(), nullptr);
    std::vector<std::string> children;
    for (const auto* child = root->first_node(); child != nullptr; child = child->next_sibling())
        children.push_back(std::string(child->name()) + ":" + child->first_attribute("title")->value());
    EXPECT_EQ(children, (std::vector<std::string>{"smartcomponent:message", "smartcomponent:Toolbar_bottom_BG"}));
    EXPECT_STREQ(root->first_node()->first_attribute("text")->value(), "No widget to show");

    // Content to preview takes the message's place.
    std::string withContent = OJ::PreviewDocument::Join("<knob title='k'/>");
    rapidxml::xml_document<char> other;
    other.parse<0>(withContent.data());
    EXPECT_STREQ(other.first_node()->first_node()->name(), "knob");
}

TEST(ScaleTable, DefinitionsAndNoteNames)
{
    const OJ::ScaleTable& scales = OJ::GetScaleTable();
    EXPECT_EQ(scales.size(), 29u);
    EXPECT_EQ(scales.at("Major").mask, 2741);
    EXPECT_EQ(scales.at("Chromatic").mask, 4095);
    for (uint8_t weight : scales.at("Chromatic").weights)
        EXPECT_EQ(weight, 6);
    const OJ::ScaleDefinition& fifth = scales.at("Fifth");
    EXPECT_EQ(fifth.mask, (1 << 0) | (1 << 7));
    EXPECT_EQ(fifth.weights[0], 6);
    EXPECT_EQ(fifth.weights[7], 6);
    EXPECT_EQ(scales.count("major"), 0u);

    // Pitch class 0 everywhere at weight 6; outside a mask weight 1, Blues' B the only exception.
    std::vector<std::string> exceptions;
    for (const auto& [name, scale] : scales) {
        EXPECT_TRUE(scale.mask & 1) << name;
        EXPECT_EQ(scale.weights[0], 6) << name;
        EXPECT_EQ(scale.mask & ~0xFFF, 0) << name;
        for (int pitch = 0; pitch < 12; ++pitch)
            if ((scale.mask & (1 << pitch)) == 0 && scale.weights[static_cast<std::size_t>(pitch)] != 1)
                exceptions.push_back(name + ":" + std::to_string(pitch) + "=" +
                                     std::to_string(scale.weights[static_cast<std::size_t>(pitch)]));
    }
    EXPECT_EQ(exceptions, (std::vector<std::string>{"Blues:11=3"}));

    EXPECT_EQ(OJ::kNoteNames.front(), "C");
    EXPECT_EQ(OJ::kNoteNames[1], "C#");
    EXPECT_EQ(OJ::kNoteNames.back(), "B");
    EXPECT_TRUE(std::none_of(OJ::kNoteNames.begin(), OJ::kNoteNames.end(),
                             [](std::string_view name) { return name.find('b') != std::string_view::npos; }));
}

} // namespace
