/*
 * Writes and reads ADrawable values by attribute name and compares them with what the drawable's
 * own getters return. A write goes through SetAttribute into the background, border, foreground or
 * text part, and GetAttribute brings it back out. Three links shape the results: a parent supplies
 * values the drawable has not set, the context supplies the scale of lengths, and the repaint
 * handler is told of changes. These links are pointers to locals, so the linked object has to stay
 * in scope while values are read or written.
 */
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/views/OndrelContext.h"
#include "graphics/drawables/ADrawable.h"

#include "log/CException.h"
#include "DrawableTestSupport.h"

#include <gtest/gtest.h>

using namespace Ondrel::JuceOndrelLib;
using namespace OrvexTest;
using Ondrel::JuceOndrelLib::DeclarativeUI::OndrelContext;

namespace {

// T has to be a type the attribute's value converts to; the cast makes that conversion explicit,
// so the expected type is visible at the call.
template <class T>
T Read(const IDrawable& drawable, const char* name)
{
    return static_cast<T>(GetAttribute(drawable, name));
}

} // namespace

TEST(DrawableBindings, UnsetValuesAndRepaints)
{
    ADrawable look;
    // Two different answers for one unset colour: reading gives transparent black, while the
    // default declared in the map is transparent white.
    EXPECT_EQ(Read<juce::Colour>(look, "bg-color"), juce::Colour(0x00000000));
    EXPECT_EQ(static_cast<juce::Colour>(look.GetAttributesMap().GetEntry("bg-color").defaultValue),
              juce::Colour(0x00ffffff));
    EXPECT_TRUE(Read<bool>(look, "text-display"));
    EXPECT_EQ(static_cast<juce::Colour>(look.GetAttributesMap().GetEntry("text-color").defaultValue),
              juce::Colour(0xff000000));
    OndrelContext two;
    two.SetScale(2.0f);
    look.SetContext(&two);
    // An unset font size is a length too: 28 at scale 2 corresponds to 14 at scale 1.
    EXPECT_FLOAT_EQ(Read<float>(look, "text-fontsize"), 28.0f);
    EXPECT_EQ(Read<std::string>(look, "font"), "<Sans-Serif>");
    EXPECT_EQ(Read<std::string>(look, "text-font"), "<Sans-Serif>");

    ADrawable parent, child;
    child.SetParent(&parent);
    RepaintRecorder recorder;
    parent.SetRepaintHandler(&recorder);
    child.SetRepaintHandler(&recorder);
    SetAttribute(parent, "bg-color", juce::Colours::red);
    // The child inherits the new colour and shares the recorder, yet only the parent's background
    // asks for a repaint.
    ASSERT_EQ(recorder.requests.size(), 1u);
    EXPECT_EQ(recorder.requests.back(), &parent.Background());
    // Writing the value that is already set is no change, so the count stays at 1.
    SetAttribute(parent, "bg-color", juce::Colours::red);
    EXPECT_EQ(recorder.requests.size(), 1u);
    SetAttribute(child, "bg-color", juce::Colours::red); // only inherited: becomes set, one repaint
    EXPECT_EQ(recorder.requests.size(), 2u);
    EXPECT_EQ(recorder.requests.back(), &child.Background());

    // Lengths follow the scale of the context.
    child.SetContext(&two);
    // The written 4 is in scaled units, so at scale 2 it is kept as 2. It reads back as 2 * 2 = 4
    // here and as 2 * 1 = 2 once the context has scale 1.
    SetAttribute(child, "border-thickness", 4.0f);
    EXPECT_FLOAT_EQ(Read<float>(child, "border-thickness"), 4.0f);
    OndrelContext one;
    child.SetContext(&one);
    EXPECT_FLOAT_EQ(Read<float>(child, "border-thickness"), 2.0f);

    // "title" changes the name without a repaint and is not copied.
    const std::size_t before = recorder.requests.size();
    SetAttribute(child, "title", std::string("knob"));
    EXPECT_EQ(child.GetTitle(), "knob");
    EXPECT_EQ(recorder.requests.size(), before);
    ADrawable copy;
    // The destination comes first. The red background arrives in the copy while the title stays
    // empty.
    AttributesMap::CopyValues(copy, child);
    EXPECT_EQ(copy.GetTitle(), "");
    EXPECT_EQ(copy.Background().GetColour(), juce::Colours::red);
}

TEST(DrawableBindings, ViewsOfTheLayoutAndTheCase)
{
    ADrawable look;
    SetAttribute(look, "text-fitted", true);
    // Switching multiline off selects the single-line layout whatever was chosen before, which is
    // why the earlier "text-fitted" reads false afterwards. The attributes are views of one layout
    // value, not independent flags.
    SetAttribute(look, "text-multiline", false);
    EXPECT_EQ(look.Text().GetLayout(), TextDrawable::SingleLine);
    EXPECT_FALSE(Read<bool>(look, "text-fitted"));
    // "uppercase" and "text-uppercase" are two names for the same state, and upper and lower case
    // exclude each other.
    SetAttribute(look, "uppercase", true);
    EXPECT_TRUE(Read<bool>(look, "text-uppercase"));
    SetAttribute(look, "text-lowercase", true);
    EXPECT_FALSE(Read<bool>(look, "uppercase"));
    // Writing false goes back to AsWritten even though lower case was the active choice, so it
    // also clears "text-lowercase".
    SetAttribute(look, "text-uppercase", false);
    EXPECT_EQ(look.Text().GetCase(), TextDrawable::AsWritten);
    EXPECT_FALSE(Read<bool>(look, "text-lowercase"));
    SetAttribute(look, "ellipsize", true);
    EXPECT_TRUE(Read<bool>(look, "text-ellipsize"));
}

TEST(DrawableBindings, GradientEntries)
{
    ADrawable parent, child;
    child.SetParent(&parent);
    SetAttribute(parent, "bg-gradient-color", std::string("0,red;1,blue"));
    // Setting one gradient field gives the child its own copy of the whole inherited gradient. The
    // copy is taken now, so the child keeps red and blue when the parent turns black and white on
    // the next line.
    SetAttribute(child, "bg-gradient-size", 0.5f);
    SetAttribute(parent, "bg-gradient-color", std::string("0,black;1,white"));
    // Gradients read back in a normal form: offsets with six decimals and colours as ARGB hex, so
    // "red" becomes FFFF0000.
    EXPECT_EQ(Read<std::string>(child, "bg-gradient-color"), "0.000000,FFFF0000;1.000000,FF0000FF");
    EXPECT_EQ(Read<std::string>(parent, "bg-gradient-color"), "0.000000,FF000000;1.000000,FFFFFFFF");

    ADrawable look;
    SetAttribute(look, "fg-gradient-color", std::string(""));
    EXPECT_EQ(Read<std::string>(look, "fg-gradient-color"), "");
    // A lone colour without an offset is accepted and also reads back without one, with the alpha
    // filled in as FF.
    SetAttribute(look, "fg-gradient-color", std::string("#336699"));
    EXPECT_EQ(Read<std::string>(look, "fg-gradient-color"), "FF336699");
    // Four numbers give the start and end points as fractions. The unset direction runs from (0,
    // 0) to (0, 1), top to bottom, and "left" runs from (1, 0) to (0, 0).
    EXPECT_EQ(Read<std::string>(look, "border-gradient-direction"), "0.000000,0.000000,0.000000,1.000000");
    SetAttribute(look, "border-gradient-direction", std::string("left"));
    EXPECT_EQ(Read<std::string>(look, "border-gradient-direction"), "1.000000,0.000000,0.000000,0.000000");
    EXPECT_THROW(SetAttribute(look, "border-gradient-direction", std::string("Down")), Ondrel::CException);
    // The type is stored as given; no range check turns 7 away.
    SetAttribute(look, "bg-gradient-type", 7u);
    EXPECT_EQ(Read<unsigned>(look, "bg-gradient-type"), 7u);

    // A failing write makes no copy: the parent's later edits still reach the child.
    ADrawable base, derived;
    derived.SetParent(&base);
    const std::string malformed = CExceptionMessage(
        [&] { SetAttribute(derived, "bg-gradient-color", std::string("0.5,red;1,blue")); });
    // rfind with position 0 compares only the start of the message, so the detail after the prefix
    // may vary.
    EXPECT_EQ(malformed.rfind("gradient-color attribute malformed.", 0), 0u) << malformed;
    EXPECT_THROW(SetAttribute(derived, "bg-gradient-color", std::string("0,red;1,blue;x")), Ondrel::CException);
    // A bad boolean raises a standard exception, unlike the malformed gradients above, so callers
    // cannot catch CException alone.
    EXPECT_THROW(SetAttribute(derived, "bg-gradient", std::string("yes")), std::invalid_argument);
    // An own gradient here would cut the child off from the parent, and the size of 0.25 written
    // below would not be seen.
    EXPECT_FALSE(derived.Background().HasOwnGradient());
    SetAttribute(base, "bg-gradient-size", 0.25f);
    EXPECT_FLOAT_EQ(Read<float>(derived, "bg-gradient-size"), 0.25f);
}

TEST(DrawableBindings, ParsersAndTextBox)
{
    ADrawable look;
    const auto& map = look.GetAttributesMap();
    // Calls the entry's parser directly, without a write. The second argument is the drawable name
    // that goes into error messages.
    const auto justify = [&](const char* text) { return static_cast<int>(map.GetEntry("text-justify").parser(text, "knob")); };
    // Numeric text is taken as the flags themselves: 0x24 is 2 * 16 + 4 = 36. Letters are added
    // up: C is 4 and B is 16, giving 20 in JUCE's justification flags.
    EXPECT_EQ(justify("0x24"), 36);
    EXPECT_EQ(justify("0"), 0);
    EXPECT_EQ(justify("CB"), 20);
    for (const char* bad : {"", "ltr"})
        EXPECT_EQ(CExceptionMessage([&] { justify(bad); }).rfind("Bad justification type for drawable ", 0), 0u);
    // Two letters for the same axis have a message of their own; "ltr" above also holds l and r
    // but is reported as a bad type.
    EXPECT_EQ(CExceptionMessage([&] { justify("lr"); }).rfind("2 horizontal flags in justification type for drawable ", 0),
              0u);
    const auto corners = [&](const char* text) {
        return static_cast<unsigned>(map.GetEntry("rounded-corners").parser(text, "knob"));
    };
    // A digit is not the corner mask itself: "1" gives 15, with the four low bits set, and "3"
    // gives 0.
    EXPECT_EQ(corners("1"), 15u);
    EXPECT_EQ(corners("3"), 0u);
    EXPECT_EQ(corners("TL"), 5u);
    EXPECT_EQ(CExceptionMessage([&] { corners("tlr"); }).rfind("Bad corner flag for drawable ", 0), 0u);

    // An unknown font fails the write and changes nothing.
    SetAttribute(look, "font", std::string("DejaVu Serif"));
    // Both names write the same font, so both must refuse the unknown one and leave "DejaVu Serif"
    // in place.
    EXPECT_THROW(SetAttribute(look, "font", std::string("Nope.ttf")), Ondrel::CException);
    EXPECT_THROW(SetAttribute(look, "text-font", std::string("Nope.ttf")), Ondrel::CException);
    EXPECT_EQ(Read<std::string>(look, "font"), "DejaVu Serif");

    // A negative width is raised to 0, not rejected.
    SetAttribute(look, "text-w", -5.0f);
    EXPECT_EQ(Read<float>(look, "text-w"), 0.0f);
    // No bounds anywhere: pixels are kept; with a reference they become fractions.
    ADrawable box;
    SetAttribute(box, "text-x", 12.0f);
    EXPECT_EQ(Read<float>(box, "text-x"), 12.0f);
    EXPECT_TRUE(box.Text().GetAbsoluteRect().has_value());
    box.SetBounds({0, 0, 200, 100});
    // With bounds 200 wide, 50 pixels are stored as 50 / 200 = 0.25 and read back as 0.25 * 200 =
    // 50.
    SetAttribute(box, "text-x", 50.0f);
    // The optional is dereferenced on the next line, so an empty one has to end the test here.
    ASSERT_TRUE(box.Text().GetRelativeRect().has_value());
    EXPECT_FLOAT_EQ(box.Text().GetRelativeRect()->getX(), 0.25f);
    EXPECT_FLOAT_EQ(Read<float>(box, "text-x"), 50.0f);
}
