// The optional float and int readers with a maximum: absent, present on the
// node or the style, constants, and the range message.
#include "GuiTestSupport.h"
#include "MutableXml.h"
#include "Utils/XMLDoubleAttributes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using OrvexTest::MutableXml;

// Checks that both optional readers come back empty without the attribute, look at the style when
// the node lacks it, and throw past the maximum. The texts are evaluated as expressions, so one
// call covers constants, conversion and range.
TEST(XmlBoundedOptionalAttributes, AbsentPresentAndTooBig)
{
    // With K at 5, 'K / 2' must give 2.5 and not 2, while the int reader cuts 7.9 down to 7.
    MutableXml node("<n f='K / 2' i='7.9' big='11' neg='-3'/>");
    MutableXml style("<s f2='1.5' i2='4'/>");
    const XMLUtils::NumericConstants constants{{"K", 5}};
    EXPECT_FALSE(XMLUtils::GetFloatAttributeWithMax("none", node.Root(), style.Root(), constants, 10.0f));
    EXPECT_FALSE(XMLUtils::GetOptionalIntAttributeWithMax("none", node.Root(), nullptr, constants, 10));
    EXPECT_EQ(XMLUtils::GetFloatAttributeWithMax("f", node.Root(), style.Root(), constants, 10.0f), 2.5f);
    EXPECT_EQ(XMLUtils::GetFloatAttributeWithMax("f2", node.Root(), style.Root(), constants, 10.0f), 1.5f);
    EXPECT_EQ(XMLUtils::GetOptionalIntAttributeWithMax("i", node.Root(), nullptr, constants, 10), 7);
    EXPECT_EQ(XMLUtils::GetOptionalIntAttributeWithMax("i2", node.Root(), style.Root(), constants, 10), 4);
    // The maximum is the one bound here: -3 passes under a maximum of 10.
    EXPECT_EQ(XMLUtils::GetOptionalIntAttributeWithMax("neg", node.Root(), nullptr, constants, 10), -3);
    EXPECT_EQ(CExceptionMessage([&] {
                  XMLUtils::GetFloatAttributeWithMax("big", node.Root(), nullptr, constants, 10.0f);
              }),
              "attribute big too big: 11.000000 (max 10.000000)");
    // The int reader words its numbers without the six decimals of the float message.
    EXPECT_EQ(CExceptionMessage([&] {
                  XMLUtils::GetOptionalIntAttributeWithMax("big", node.Root(), nullptr, constants, 10);
              }),
              "attribute big too big: 11 (max 10)");
}

} // namespace
