/*
 * Checks the rules by which an AttributeValue built from one type is read as another, compared and
 * copied. Failing conversions sit in one table of lambdas; a single loop runs them and compares
 * both the exception class and the exact text, so a reworded message breaks a case here. The
 * remaining tests compare results directly, using casts for implicit-style conversions and the
 * To... methods for those that parse text. Borrowed values refer to a string owned elsewhere, so
 * the tests keep that string alive for as long as the value is read.
 */
#include "DeclarativeUI/attributes/AttributeValue.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>

using Ondrel::JuceOndrelLib::AttributeKind;
using Ondrel::JuceOndrelLib::AttributeValue;

namespace {

// The negative member shows that an enum with a signed underlying type keeps its sign: it is
// stored as kSigned and reads back as -3.
enum class SignedChoice : int { kMinus = -3 };
enum class UnsignedChoice : unsigned { kBig = 7 };

// One row of the failure table. The conversion is wrapped in a function so that it runs inside the
// loop's try block, not while the table is being built.
struct FailingConversion {
    const char* what;
    std::function<void()> convert;
    bool outOfRange; // else invalid argument
    std::string message;
};

// Lives at namespace scope because a borrowed value keeps referring to this string instead of
// copying it.
const std::string kBorrowedAbc = "abc";

TEST(AttributeValueTests, ConversionsFailWithTheirTypeAndMessage)
{
    // 2^63 is one more than the largest int64, so it fits only the unsigned 64-bit form.
    const AttributeValue twoPow63(uint64_t{1} << 63);
    const AttributeValue minusOne(-1);
    // Above the int limit of 2147483647 but well inside int64, so only the narrower conversion
    // fails.
    const AttributeValue threeE9(3e9);
    // Finite as a double but beyond the float maximum of about 3.4e38. The long number in the
    // expected messages is the nearest double to 1e39 written out in full.
    const AttributeValue huge(1e39);
    const AttributeValue colour = AttributeValue::FromARGB(0xFF112233);
    const AttributeValue yes(true);
    const AttributeValue borrowed = AttributeValue::Borrow(kBorrowedAbc);
    const AttributeValue owned(std::string("abc"));
    const AttributeValue nan(std::nan(""));
    // The lambdas capture the values above by reference, so the table must not outlive this
    // function. The messages also fix the order of the checks: -1 read as a 32-bit unsigned is
    // reported as not fitting uint64, because the 64-bit check comes first, while 2^63 passes that
    // check and is reported against unsigned. In the same way 300 read as int8_t is reported
    // against int.
    const FailingConversion cases[] = {
        {"2^63 to int64", [&] { (void)static_cast<int64_t>(twoPow63); }, true,
         "Attribute value '9223372036854775808' doesn't fit in an int64."},
        {"-1 to uint64", [&] { (void)static_cast<uint64_t>(minusOne); }, true,
         "Attribute value '-1' doesn't fit in an uint64."},
        {"-1 to unsigned", [&] { (void)static_cast<uint32_t>(minusOne); }, true,
         "Attribute value '-1' doesn't fit in an uint64."},
        {"3e9 to int", [&] { (void)static_cast<int32_t>(threeE9); }, true,
         "Attribute value '3000000000' doesn't fit in an int."},
        {"1e39 to float", [&] { (void)static_cast<float>(huge); }, true,
         "Attribute value '999999999999999939709166371603178586112.000000' doesn't fit in a float."},
        {"1e39 to int64", [&] { (void)static_cast<int64_t>(huge); }, true,
         "Attribute value '999999999999999939709166371603178586112.000000' doesn't fit in an int64."},
        {"NaN to uint64", [&] { (void)static_cast<uint64_t>(nan); }, true,
         "Attribute value 'nan' doesn't fit in an uint64."},
        {"2^63 to unsigned", [&] { (void)static_cast<uint32_t>(twoPow63); }, true,
         "Attribute value '9223372036854775808' doesn't fit in an unsigned."},
        {"colour to bool", [&] { (void)static_cast<bool>(colour); }, false,
         "Colour attribute 'FF112233' can't convert to bool"},
        {"colour to text", [&] { (void)static_cast<const std::string&>(colour); }, false,
         "Colour attribute 'FF112233' can't implicitly convert to string. Use ToString()."},
        {"colour to int", [&] { (void)static_cast<int64_t>(colour); }, false,
         "Colour attribute 'FF112233' can't convert to int"},
        {"colour to double", [&] { (void)static_cast<double>(colour); }, false,
         "Colour attribute 'FF112233' can't convert to double"},
        {"true to text", [&] { (void)static_cast<std::string_view>(yes); }, false,
         "Number attribute '1' can't implicitly convert to string. Use ToString()."},
        {"2.5 to colour", [&] { (void)static_cast<juce::Colour>(AttributeValue(2.5)); }, false,
         "Number attribute '2.500000' can't convert to juce::Colour."},
        {"borrowed text to int", [&] { (void)static_cast<int32_t>(borrowed); }, false,
         "std::string attribute 'abc' can't implicitly convert to int. Use ToInt()"},
        {"owned text to int", [&] { (void)static_cast<int32_t>(owned); }, false,
         "std::string attribute 'abc' can't implicitly convert to int. Use ToInt()"},
        {"text to unsigned", [&] { (void)static_cast<uint64_t>(owned); }, false,
         "std::string attribute 'abc' can't implicitly convert to unsigned. Use ToUnsigned()"},
        {"text to double", [&] { (void)static_cast<double>(owned); }, false,
         "std::string attribute 'abc' can't implicitly convert to double. Use ToDouble()"},
        {"text to bool", [&] { (void)static_cast<bool>(owned); }, false,
         "std::string attribute 'abc' can't convert to bool."},
        {"text to colour", [&] { (void)static_cast<juce::Colour>(owned); }, false,
         "std::string attribute 'abc' can't implicitly convert to Colour. Use ToColour()"},
        {"text to ToInt", [&] { (void)owned.ToInt(); }, false, "std::string attribute 'abc' is not a whole number."},
        {"12abc to ToInt", [&] { (void)AttributeValue("12abc").ToInt(); }, false,
         "std::string attribute '12abc' is not a whole number."},
        {"2.5 text to ToInt", [&] { (void)AttributeValue("2.5").ToInt(); }, false,
         "std::string attribute '2.5' is not a whole number."},
        {"3000000000 text to ToInt", [&] { (void)AttributeValue("3000000000").ToInt(); }, true,
         "Attribute value '3000000000' doesn't fit in an int."},
        {"-1 text to ToUnsigned", [&] { (void)AttributeValue("-1").ToUnsigned(); }, true,
         "Attribute value '-1' doesn't fit in an uint64."},
        {"1e39 text to ToFloat", [&] { (void)AttributeValue("1e39").ToFloat(); }, true,
         "Attribute value '999999999999999939709166371603178586112.000000' doesn't fit in a float."},
        {"x text to ToDouble", [&] { (void)AttributeValue("1.5x").ToDouble(); }, false,
         "std::string attribute '1.5x' is not a number."},
        {"bad colour text", [&] { (void)AttributeValue("FF11G2").ToColour(); }, false,
         "std::string attribute 'FF11G2' is not a colour."},
        {"colour to ToInt", [&] { (void)colour.ToInt(); }, false, "Colour attribute 'FF112233' can't convert to int"},
        {"int8 member range", [&] { (void)Ondrel::JuceOndrelLib::ConvertAttribute<int8_t>(AttributeValue(300)); },
         true, "Attribute value '300' doesn't fit in an int."},
    };
    for (const FailingConversion& item : cases) {
        // All rows share the same assertions, so the trace is what tells which row failed.
        SCOPED_TRACE(item.what);
        try {
            item.convert();
            // Reached only when the conversion returned normally. It records a failure without
            // leaving the loop, so the later rows still run.
            ADD_FAILURE() << "no exception";
        } catch (const std::out_of_range& error) {
            // The handler that runs gives the actual exception class, and the flag gives the
            // expected one. Neither class derives from the other, so the order of the handlers
            // doesn't matter.
            EXPECT_TRUE(item.outOfRange);
            EXPECT_EQ(item.message, error.what());
        } catch (const std::invalid_argument& error) {
            EXPECT_FALSE(item.outOfRange);
            EXPECT_EQ(item.message, error.what());
        }
    }
}

TEST(AttributeValueTests, NumbersConvertWithTruncationAndWidening)
{
    EXPECT_EQ(2, static_cast<int32_t>(AttributeValue(2.5)));
    // Truncation goes towards zero; rounding down would give -3.
    EXPECT_EQ(-2, static_cast<int32_t>(AttributeValue(-2.5)));
    EXPECT_EQ(int64_t{3000000000}, static_cast<int64_t>(AttributeValue(3e9)));
    // Negative zero has its sign bit set but equals zero, so a range check must compare the value,
    // not the sign bit.
    EXPECT_EQ(0u, static_cast<uint64_t>(AttributeValue(-0.0)));
    EXPECT_EQ(1, static_cast<int32_t>(AttributeValue(true)));
    // A plain C++ cast turns NaN into true because NaN differs from zero, so this result needs its
    // own handling in the conversion.
    EXPECT_FALSE(static_cast<bool>(AttributeValue(std::nan(""))));
    // The low 32 bits of 2^40 are all zero, so narrowing to 32 bits before the test would give
    // false.
    EXPECT_TRUE(static_cast<bool>(AttributeValue(uint64_t{1} << 40)));
    EXPECT_EQ(0.25f, static_cast<float>(AttributeValue(0.25)));
    EXPECT_EQ(-3, static_cast<int32_t>(AttributeValue(SignedChoice::kMinus)));
    EXPECT_EQ(AttributeValue::kSigned, AttributeValue(SignedChoice::kMinus).Index());
    EXPECT_EQ(AttributeValue::kUnsigned, AttributeValue(UnsignedChoice::kBig).Index());
    EXPECT_EQ(AttributeValue::kSigned, AttributeValue(int16_t{-4}).Index());
    EXPECT_EQ(AttributeValue::kDouble, AttributeValue(1.5f).Index());
    // C++ prefers converting a char pointer to bool over building a std::string, so this guards
    // against a literal being stored as a bool.
    EXPECT_EQ(AttributeValue::kOwnedText, AttributeValue("x").Index());
    EXPECT_EQ(juce::Colour(0xFF112233), static_cast<juce::Colour>(AttributeValue(juce::Colour(0xFF112233))));
}

TEST(AttributeValueTests, ExplicitConversionsReadWholeTexts)
{
    EXPECT_EQ(12, AttributeValue("12").ToInt());
    EXPECT_EQ(-5, AttributeValue("-5").ToInt());
    // A leading plus needs attention when the parser changes: std::from_chars, for one, rejects
    // it.
    EXPECT_EQ(7, AttributeValue("+7").ToInt());
    // Lies between the int maximum and 2^32, so it would fail if the text were read as a signed
    // int first.
    EXPECT_EQ(4000000000u, AttributeValue("4000000000").ToUnsigned());
    EXPECT_EQ(2.5f, AttributeValue("2.5").ToFloat());
    EXPECT_EQ(-1e-3, AttributeValue("-1e-3").ToDouble());
    EXPECT_TRUE(AttributeValue("true").ToBool());
    EXPECT_FALSE(AttributeValue("0").ToBool());
    // The To... methods take numbers as well as text, and then truncate as the casts do.
    EXPECT_EQ(2, AttributeValue(2.9).ToInt());
    EXPECT_EQ(0xFF112233u, AttributeValue("FF112233").ToARGB());
    // Six digits carry no alpha, so FF is filled in and 112233 becomes FF112233. Eight digits
    // supply their own alpha, as the next case shows with 80.
    EXPECT_EQ(0xFF112233u, AttributeValue("#112233").ToARGB());
    EXPECT_EQ(juce::Colour(0x80FFFFFF), AttributeValue("0x80ffffff").ToColour());
    EXPECT_EQ("FF112233", AttributeValue::FromARGB(0xFF112233).ToString());
    EXPECT_EQ("2.500000", AttributeValue(2.5).ToString());
    // Text form isn't symmetric: a bool prints as a number, although "true" is accepted when
    // parsing.
    EXPECT_EQ("1", AttributeValue(true).ToString());
    EXPECT_EQ("abc", AttributeValue::Borrow(kBorrowedAbc).ToString());
}

TEST(AttributeValueTests, EqualityNeedsTheSameKind)
{
    std::string text = "a";
    // Owned and borrowed text have different indexes but the same kind, so they compare by
    // content.
    EXPECT_EQ(AttributeValue(std::string("a")), AttributeValue::Borrow(text));
    EXPECT_NE(AttributeValue(1), AttributeValue(1u));
    EXPECT_NE(AttributeValue(true), AttributeValue(1));
    // Unlike the built-in ==, NaN equals NaN here, so a value compares equal to its own copy.
    EXPECT_EQ(AttributeValue(std::nan("")), AttributeValue(std::nan("")));
    EXPECT_EQ(AttributeValue(2.0), AttributeValue(2.0f));
    EXPECT_NE(AttributeValue(2.0), AttributeValue(2.5));
    EXPECT_NE(AttributeValue("ab"), AttributeValue("abc"));
    EXPECT_EQ(AttributeValue::FromARGB(0x11223344), AttributeValue(juce::Colour(0x11223344)));
    // The same 32 bits held as a plain number are not a colour.
    EXPECT_NE(AttributeValue::FromARGB(0x11223344), AttributeValue(0x11223344u));
}

TEST(AttributeValueTests, BorrowedTextStaysBorrowedAndReadsTheCurrentString)
{
    std::string text = "first";
    const AttributeValue borrowed = AttributeValue::Borrow(text);
    // Copying the value copies the reference to the string, not its characters.
    const AttributeValue copy = borrowed; // NOLINT: the copy is the point
    EXPECT_EQ(AttributeValue::kBorrowedText, copy.Index());
    EXPECT_EQ(AttributeKind::String, copy.Kind());
    // Changed after the copy was taken, so reading "second" shows that the text is looked up at
    // the time of the read.
    text = "second";
    EXPECT_EQ("second", static_cast<const std::string&>(copy));
    // Equal addresses prove that the conversion returns the borrowed string itself and not an
    // equal temporary.
    EXPECT_EQ(&text, &static_cast<const std::string&>(copy));
}

} // namespace
