// The required text reader: constants substituted, the node alone, and its
// missing-attribute error thrown where the reader is.
#include "DeclarativeUI/builder/SShared.h"
#include "GuiTestSupport.h"
#include "MutableXml.h"
#include "Utils/XMLTextAttributes.h"

#include <gtest/gtest.h>

namespace {

using Ondrel::JuceOndrelLib::DeclarativeUI::SShared;
using OrvexTest::MutableXml;

// Reads a required attribute through the shared constants, first as a whole constant name, then
// with the variable syntax switched on, and checks the two different failures: attribute missing
// and node null.
TEST(XmlTextAttributes, RequiredStringIsSubstitutedAndReadOnTheNodeOnly)
{
    SShared shared;
    shared.mStringConstants["OSC"] = "COARSE_TUNE_OSC1";
    MutableXml node("<n param='OSC' other='x'/>"), bare("<n/>");
    EXPECT_EQ(XMLUtils::GetRequiredAttributeString(shared, "param", node.Root()), "COARSE_TUNE_OSC1");
    // From here names in ${} are replaced inside a longer text: "${OSC}_x" becomes
    // "COARSE_TUNE_OSC1_x".
    shared.mVariableSyntax = true;
    MutableXml braces("<n param='${OSC}_x'/>");
    EXPECT_EQ(XMLUtils::GetRequiredAttributeString(shared, "param", braces.Root()), "COARSE_TUNE_OSC1_x");

    // Caught by hand because the checks need the full what() text, including the source file named
    // after the opening bracket.
    try {
        XMLUtils::GetRequiredAttributeString(shared, "param", bare.Root());
        ADD_FAILURE() << "no exception";
    } catch (const Ondrel::CException& error) {
        const std::string text = error.what();
        EXPECT_EQ(text.rfind("Attribute (param) required not defined(", 0), 0u) << text;
        EXPECT_NE(text.find("XMLTextAttributes.cpp"), std::string::npos) << text;
    }
    EXPECT_EQ(CExceptionMessage([&] { XMLUtils::GetRequiredAttributeString(shared, "param", nullptr); }),
              "Node null when accessing to attribute param");
}

} // namespace
