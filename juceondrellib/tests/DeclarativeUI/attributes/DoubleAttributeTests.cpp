// Numeric attributes read as doubles against a maximum.
#include "GuiTestSupport.h"
#include "UIBuilderTestSupport.h"
#include "Utils/XMLDoubleAttributes.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using OrvexTest::MutableXml;

TEST(DoubleAttributeWithMax, OptionalReader)
{
    MutableXml node("<n x='2*W' y='1.5'/>");
    MutableXml style("<s z='7'/>");
    const XMLUtils::NumericConstants constants{{"W", 40.0}};
    EXPECT_EQ(XMLUtils::GetDoubleAttributeWithMax("a", node.Root(), nullptr, constants, 1500, 10), 1500.0);
    EXPECT_EQ(XMLUtils::GetDoubleAttributeWithMax("x", node.Root(), nullptr, constants, 0, 100), 80.0);
    EXPECT_EQ(XMLUtils::GetDoubleAttributeWithMax("x", node.Root(), nullptr, constants, 0, 80), 80.0);
    EXPECT_EQ(XMLUtils::GetDoubleAttributeWithMax("z", node.Root(), style.Root(), constants, 0, 100), 7.0);
    EXPECT_EQ(CExceptionMessage([&] { XMLUtils::GetDoubleAttributeWithMax("x", node.Root(), nullptr, constants, 0, 79); }),
              "attribute x too big: 80.000000 (max 79.000000)");
}

TEST(DoubleAttributeWithMax, RequiredReader)
{
    MutableXml node("<n x='2*W'/>");
    const XMLUtils::NumericConstants constants{{"W", 40.0}};
    const double noLimit = std::numeric_limits<double>::max();
    EXPECT_EQ(XMLUtils::GetRequiredDoubleAttributeWithMax("x", node.Root(), nullptr, constants, noLimit, "MyWidget"),
              80.0);
    EXPECT_EQ(CExceptionMessage([&] {
                  XMLUtils::GetRequiredDoubleAttributeWithMax("y", node.Root(), nullptr, constants, noLimit, "MyWidget");
              }),
              "MyWidget: Attribute (y) required not defined");
    EXPECT_EQ(CExceptionMessage([&] {
                  XMLUtils::GetRequiredDoubleAttributeWithMax("y", node.Root(), nullptr, constants, noLimit, "");
              }),
              "Attribute (y) required not defined");
    EXPECT_EQ(CExceptionMessage([&] {
                  XMLUtils::GetRequiredDoubleAttributeWithMax("x", node.Root(), nullptr, constants, 10, "");
              }),
              ": attribute x too big: 80.000000 (max 10.000000)");
    EXPECT_EQ(CExceptionMessage([&] {
                  XMLUtils::GetRequiredDoubleAttributeWithMax("x", node.Root(), nullptr, constants, 10, "W1");
              }),
              "W1: attribute x too big: 80.000000 (max 10.000000)");
}

} // namespace
