#include "DeclarativeUI/builder/ComponentTemplate.h"
#include "DeclarativeUI/builder/TemplateInstance.h"
#include "UIBuilderTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Ondrel::JuceOndrelLib::DeclarativeUI::ComponentTemplate;
using Ondrel::JuceOndrelLib::DeclarativeUI::SShared;
using Ondrel::JuceOndrelLib::DeclarativeUI::TemplateAttributeType;
using Ondrel::JuceOndrelLib::DeclarativeUI::TemplateInstance;
using OrvexTest::MutableXml;

void Load(SShared& shared, MutableXml& xml)
{
    ComponentTemplate::LoadTemplates(xml.Root(), shared, {});
}

std::string LoadError(const std::string& text)
{
    SShared shared;
    MutableXml xml(text);
    return CExceptionMessage([&] { Load(shared, xml); });
}

// The constants an instance defines, seen from inside its content.
struct Seen {
    std::map<std::string, double> numbers;
    std::map<std::string, std::string> texts;
    std::map<std::string, juce::Colour, std::less<>> colours;
};

TEST(ComponentTemplates, DefinitionErrors)
{
    const std::vector<std::pair<std::string, std::string>> cases{
        {"<templates><template id='D:B'/><template id='B'/></templates>",
         "template: trying to inherit from undefined template \"B\""},
        {"<templates><template id='B'/><template id='D:B'><knob/></template></templates>",
         "Template: defining extra XML nodes is not supported when inheriting from a base template."},
        {"<templates><template id='T'><attribute name='A' type='int'/></template></templates>",
         "<attribute>: type int is not supported. Supported types: 'double', 'string', 'color'"},
        {"<templates><template id='T'><attribute name='predefined-style' type='string'/></template></templates>",
         "Template: attribute name 'predefined-style' is not allowed."},
        {"<templates><style id='T'/></templates>", "templates can only have template children"},
        {"<templates><template-xml-file filename='more.xml'/></templates>",
         "template-xml-file: no template file loader is available here"},
        {"<templates><template><knob/></template></templates>", "template: Attribute (id) required not defined"},
    };
    for (const auto& [text, message] : cases)
        EXPECT_EQ(LoadError(text), message) << text;
}

TEST(ComponentTemplates, DeclarationsDerivationAndFirstDefinitionWins)
{
    SShared shared;
    GuiLogRecorder log;
    MutableXml styles("<s><style id='wide' W='300' title='x'/></s>");
    shared.mPredefinedStyles["wide"] = styles.Root()->first_node();
    MutableXml xml("<templates>"
                   "<template id='B'><attribute name='W' type='double' default='10'/>"
                   "<attribute name='L' type='string'/><attribute name='I' type='index' default='2'/><knob/></template>"
                   "<template id='B'><attribute name='Z' type='double'/></template>"
                   "<template id='D:B' W='20' foo='1' title='t'/>"
                   "<template id='S:B' predefined-style='wide' L='own'/>"
                   "</templates>");
    std::vector<rapidxml::xml_node<char>*> loaded;
    Load(shared, xml);
    const ComponentTemplate& base = shared.mComponentTemplates.at("B");
    ASSERT_EQ(base.GetAttributes().size(), 3u);
    EXPECT_EQ(base.GetAttributes()[2].type, TemplateAttributeType::Index);
    EXPECT_EQ(base.GetNode(), xml.Root()->first_node());
    const ComponentTemplate& derived = shared.mComponentTemplates.at("D");
    EXPECT_EQ(derived.GetNode(), base.GetNode());
    EXPECT_EQ(derived.GetAttributes()[0].defaultValue, "20");
    EXPECT_EQ(base.GetAttributes()[0].defaultValue, "10");
    const ComponentTemplate& styled = shared.mComponentTemplates.at("S");
    EXPECT_EQ(styled.GetAttributes()[0].defaultValue, "300");
    EXPECT_EQ(styled.GetAttributes()[1].defaultValue, "own");
    EXPECT_EQ(log.CountGui("warning", "Inherited template defines an attribute \"foo\" but this attribute is not "
                                      "defined in the base template."),
              1u);
    EXPECT_EQ(log.CountGui("warning", "\"title\""), 0u);

    // A template-xml-file child goes to the builder's loader, in document order.
    MutableXml files("<templates><template-xml-file filename='a.xml'/><template id='X'/></templates>");
    ComponentTemplate::LoadTemplates(files.Root(), shared,
                                     [&](rapidxml::xml_node<char>* node) { loaded.push_back(node); });
    EXPECT_EQ(loaded, std::vector<rapidxml::xml_node<char>*>{files.Root()->first_node()});
    EXPECT_EQ(shared.mComponentTemplates.count("X"), 1u);
}

TEST(ComponentTemplates, InstanceValuesBecomeTypedConstantsAndGoAway)
{
    SShared shared;
    shared.mNumericConstants["K"] = 4.0;
    MutableXml xml("<templates><template id='T'>"
                   "<attribute name='W' type='double' default='K*2'/><attribute name='L' type='string'/>"
                   "<attribute name='C' type='color' default='ff102030'/><attribute name='I' type='index'/>"
                   "<knob/></template></templates>");
    Load(shared, xml);
    const auto numbersBefore = shared.mNumericConstants;
    const auto textsBefore = shared.mStringConstants;
    const auto coloursBefore = shared.mColourConstants;

    MutableXml use("<n><template:T I='3.7' unused='x'/><template:T I='-3.7' W='1' L='hi'/></n>");
    std::vector<Seen> seen;
    Ondrel::JuceOndrelLib::DeclarativeUI::UIBuilderUtils::ForEachChildNode(
        use.Root(), shared, {},
        [&](rapidxml::xml_node<char>*) {
            seen.push_back({{shared.mNumericConstants.begin(), shared.mNumericConstants.end()},
                            shared.mStringConstants,
                            shared.mColourConstants});
        },
        0);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_DOUBLE_EQ(seen[0].numbers.at("W"), 8.0);
    EXPECT_DOUBLE_EQ(seen[0].numbers.at("I"), 3.0);
    EXPECT_EQ(seen[0].texts.at("${I}"), "3"); // the plain syntax keys texts as "${NAME}"
    EXPECT_EQ(seen[0].texts.at("${L}"), "");
    EXPECT_EQ(seen[0].colours.at("C"), juce::Colour(0xff102030));
    EXPECT_DOUBLE_EQ(seen[1].numbers.at("I"), -3.0);
    EXPECT_EQ(seen[1].texts.at("${I}"), "-3");
    EXPECT_EQ(seen[1].texts.at("${L}"), "hi");
    EXPECT_EQ(shared.mNumericConstants, numbersBefore);
    EXPECT_EQ(shared.mStringConstants, textsBefore);
    EXPECT_EQ(shared.mColourConstants, coloursBefore);

    // The brace syntax keys texts by the bare name.
    shared.mVariableSyntax = true;
    shared.mSyntaxVersion = 2;
    MutableXml braces("<n><template:T I='1' L='x'/></n>");
    std::string text;
    Ondrel::JuceOndrelLib::DeclarativeUI::UIBuilderUtils::ForEachChildNode(
        braces.Root(), shared, {}, [&](rapidxml::xml_node<char>*) { text = shared.mStringConstants.at("L"); }, 0);
    EXPECT_EQ(text, "x");
    EXPECT_EQ(shared.mStringConstants, textsBefore);
}

TEST(ComponentTemplates, InstanceErrors)
{
    SShared shared;
    shared.mNumericConstants["X"] = 1.0;
    MutableXml xml("<templates><template id='T'><attribute name='W' type='double'/><knob/></template>"
                   "<template id='U'><attribute name='X' type='double' default='7'/><knob/></template>"
                   "<template id='Outer'><attribute name='Q' type='double' default='1'/><template:U/></template>"
                   "</templates>");
    Load(shared, xml);
    const auto before = shared.mNumericConstants;
    const std::vector<std::pair<std::string, std::string>> cases{
        {"<n><template:T W='1' other=''/></n>", "template:: attribute has no value"},
        {"<n><template:T/></n>", "template:: attribute W must be defined or have a default value"},
        {"<n><template:U/></n>",
         "template:: attribute X is already defined in the map, probably declared twice in the definition node"},
    };
    for (const auto& [text, message] : cases) {
        MutableXml use(text);
        EXPECT_EQ(CExceptionMessage([&] { OrvexTest::Walk(use.Root(), shared); }), message) << text;
        EXPECT_EQ(shared.mNumericConstants, before) << text;
    }
    // Inside another template's content the parameter shadows the constant and gives it back.
    MutableXml nested("<n><template:Outer/></n>");
    double inside = 0.0;
    Ondrel::JuceOndrelLib::DeclarativeUI::UIBuilderUtils::ForEachChildNode(
        nested.Root(), shared, {}, [&](rapidxml::xml_node<char>*) { inside = shared.mNumericConstants.at("X"); }, 0);
    EXPECT_DOUBLE_EQ(inside, 7.0);
    EXPECT_EQ(shared.mNumericConstants, before);
}

TEST(ComponentTemplates, StyleValuesYieldToTheInstanceOwn)
{
    SShared shared;
    MutableXml styles("<s><style id='st' W='2' L=''/></s><q/>");
    MutableXml goodStyle("<s><style id='ok' W='2' V='9'/></s>");
    shared.mPredefinedStyles["st"] = styles.Root()->first_node();
    shared.mPredefinedStyles["ok"] = goodStyle.Root()->first_node();
    MutableXml xml("<templates><template id='T'><attribute name='W' type='double'/>"
                   "<attribute name='V' type='double'/><knob/></template></templates>");
    Load(shared, xml);
    TemplateInstance instance;
    MutableXml use("<template:T predefined-style='ok' W='5'/>");
    instance.ReadValues(use.Root(), shared);
    instance.PushConstants(shared, shared.mComponentTemplates.at("T").GetAttributes());
    EXPECT_DOUBLE_EQ(shared.mNumericConstants.at("W"), 5.0);
    EXPECT_DOUBLE_EQ(shared.mNumericConstants.at("V"), 9.0);
    instance.PopConstants(shared, shared.mComponentTemplates.at("T").GetAttributes());
    EXPECT_TRUE(shared.mNumericConstants.empty());
    // An empty value in the style fails too.
    MutableXml bad("<template:T predefined-style='st' W='5'/>");
    EXPECT_EQ(CExceptionMessage([&] { instance.ReadValues(bad.Root(), shared); }), "template:: attribute has no value");
}

} // namespace
