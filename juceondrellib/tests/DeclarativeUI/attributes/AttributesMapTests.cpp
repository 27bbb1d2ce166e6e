/*
 * Exercises maps from attribute names to entries whose getters, setters and parsers work on an
 * AttributesHolder passed in at call time. The small holder classes each build one static map on
 * first use and return it from GetAttributesMap, and the tests fetch an entry by name and apply it
 * to an object. Derived classes start from a copy of the base map, while sub-maps publish a part's
 * entries under a prefix. Counters in the holders reveal whether a write reached a setter or
 * caused a repaint.
 */
#include "DeclarativeUI/attributes/AttributesMap.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <stdexcept>
#include <string>

using Ondrel::JuceOndrelLib::AttributeFlags;
using Ondrel::JuceOndrelLib::AttributeKind;
using Ondrel::JuceOndrelLib::AttributesHolder;
using Ondrel::JuceOndrelLib::AttributesMap;
using Ondrel::JuceOndrelLib::AttributeValue;

namespace {

// The unsigned underlying type decides the kind of the entry, so a parsed corner compares equal to
// 2u and not to 2.
enum class Corner : unsigned { kNone = 0, kTop = 1, kBottom = 2 };

// A parser with two parameters also receives a context string, which it puts in front of its error
// so that the user sees where the bad text came from.
Corner ParseCorner(const std::string& text, const std::string& context)
{
    if (text == "top")
        return Corner::kTop;
    if (text == "bottom")
        return Corner::kBottom;
    throw std::invalid_argument(context + ": unknown corner : '" + text + "'");
}

// A parser with one parameter gets no context. Doubling the number makes its use visible: "3"
// gives 6, where ordinary parsing would give 3.
int ParseTwice(const std::string& text)
{
    return 2 * std::stoi(text);
}

// A part with its own map, reached through the owners' sub-maps.
class Part : public AttributesHolder {
public:
    const AttributesMap& GetAttributesMap() const override
    {
        // std::move lets the static take over the contents of the temporary map, which ends with
        // this statement. The defaults given here repeat the member initialisers below, so change
        // both together.
        static const AttributesMap map = std::move(AttributesMap("part")
                                                       .DefReadWrite("color", &Part::colour, juce::Colour(0x00FFFFFF))
                                                       .DefReadWrite("width", &Part::width, 1.0f)
                                                       .DefConstant("kind", AttributeValue("part")));
        return map;
    }
    juce::Colour colour{0x00FFFFFF};
    float width = 1.0f;
};

// A part of another class under the same member: its map decides.
class WidePart : public Part {
public:
    const AttributesMap& GetAttributesMap() const override
    {
        // The base call must stay qualified. An unqualified call would dispatch back to this
        // override and enter the initialisation of the same static again. Redefining "width"
        // replaces the inherited entry, so the name now leads to the double member and the float
        // in Part is left alone.
        static const AttributesMap map =
            std::move(AttributesMap("wide-part", Part::GetAttributesMap()).DefReadWrite("width", &WidePart::wide, 5.0));
        return map;
    }
    double wide = 5.0;
};

// Counts its setter calls and repaints.
class Widget : public AttributesHolder {
public:
    // Static so that a derived class can extend this map without an object and without going
    // through the virtual call.
    static const AttributesMap& BaseMap()
    {
        static const AttributesMap map = [] {
            AttributesMap built("widget");
            // "size" and "scaled" are two names for the same member and differ only in their
            // parser. The temporary Part passed for the sub-map may end at once, because the map
            // it returns is static.
            built.DefReadWrite("size", &Widget::size, 10)
                .DefReadWrite("alpha", &Widget::alpha, 1.0f)
                .DefReadWrite("title", &Widget::title, "none")
                .DefReadWrite("corner", &Widget::corner, Corner::kNone, &ParseCorner)
                .DefReadWrite("scaled", &Widget::size, 10, &ParseTwice)
                .DefAccessors("count", &Widget::GetCount, &Widget::SetCount, 0)
                .DefAccessors(
                    "name", [](const Widget& widget) -> const std::string& { return widget.name; },
                    [](Widget& widget, const std::string& value) {
                        // Counts writes made through the entry only; assigning the member
                        // directly, as some tests do, leaves the counter alone.
                        ++widget.nameWrites;
                        widget.name = value;
                    },
                    "", AttributeFlags::NoCopy)
                .DefSubMap("hover-", &Widget::hover, Part().GetAttributesMap());
            return built;
        }();
        return map;
    }
    const AttributesMap& GetAttributesMap() const override { return BaseMap(); }

    int GetCount() const noexcept { return count; }
    void SetCount(int value)
    {
        ++countWrites;
        count = value;
    }
    // Nothing in this class calls it: the member entries do, after a write that changes the value.
    // Part and Gauge have no such method and their entries work without it.
    void RepaintWholePaintingArea() { ++repaints; }

    int size = 10;
    float alpha = 1.0f;
    std::string title = "none";
    Corner corner = Corner::kNone;
    int count = 0;
    std::string name;
    Part hover;
    int countWrites = 0;
    int nameWrites = 0;
    int repaints = 0;
};

// Redefines "size" as a constant and adds one entry.
class FixedWidget : public Widget {
public:
    const AttributesMap& GetAttributesMap() const override
    {
        // Works on a copy of the widget's map, so turning "size" into a constant here doesn't
        // affect plain widgets.
        static const AttributesMap map = std::move(AttributesMap("fixed-widget", Widget::BaseMap())
                                                       .DefConstant("size", AttributeValue(42))
                                                       .DefReadWrite("extra", &FixedWidget::extra, false));
        return map;
    }
    bool extra = false;
};

// Another class sharing some names: "size" as unsigned (other kind), "count" and "name" alike.
class Gauge : public AttributesHolder {
public:
    const AttributesMap& GetAttributesMap() const override
    {
        // "alpha" is a double here and a float in Widget, yet both have the kind Double and can be
        // copied across. "size" is unsigned here and int there, which are different kinds.
        static const AttributesMap map = std::move(AttributesMap("gauge")
                                                       .DefReadWrite("size", &Gauge::size, 3u)
                                                       .DefReadWrite("count", &Gauge::count, 0)
                                                       .DefReadWrite("name", &Gauge::name, "")
                                                       .DefReadWrite("alpha", &Gauge::alpha, 0.5));
        return map;
    }
    unsigned size = 3;
    int count = 0;
    std::string name;
    double alpha = 0.5;
};

// A mix-in that is no holder: its entries reach it by a checked cross-cast.
class Feature {
public:
    virtual ~Feature() = default;
    int level = 4;
};
class FeaturedHolder : public AttributesHolder, public Feature {
public:
    const AttributesMap& GetAttributesMap() const override { return Map(); }
    static const AttributesMap& Map()
    {
        // The member pointer belongs to Feature, which isn't related to AttributesHolder. The
        // entry therefore has to find the Feature part of the object it is given at run time.
        static const AttributesMap map = std::move(AttributesMap("featured").DefReadWrite("level", &Feature::level, 4));
        return map;
    }
};

TEST(AttributesMapTests, MemberEntriesReadWriteAndParse)
{
    Widget widget;
    const AttributesMap& map = widget.GetAttributesMap();
    EXPECT_EQ("widget", map.GetName());
    const AttributesMap::Attribute& size = map.GetEntry("size");
    EXPECT_EQ(AttributeKind::Int, size.kind);
    EXPECT_EQ(AttributeValue(10), size.defaultValue);
    EXPECT_EQ(AttributeFlags::None, size.flags);
    // No parser was given for this entry, so the function is empty and a caller has to test it
    // before calling.
    EXPECT_FALSE(size.parser);
    // The setter converts to the member's type first, so 12.7 is stored as 12.
    size.setter(widget, AttributeValue(12.7));
    EXPECT_EQ(12, widget.size);
    EXPECT_EQ(AttributeValue(12), size.getter(widget));
    EXPECT_EQ(1, widget.repaints);
    // The comparison follows the conversion: 12u becomes the int 12, equals the stored value, and
    // neither a write nor a repaint happens.
    size.setter(widget, AttributeValue(12u));
    EXPECT_EQ(1, widget.repaints) << "an equal value is not written";
    // Setters don't parse. Text for a number has to go through a parser or a To... method first.
    EXPECT_THROW(size.setter(widget, AttributeValue("13")), std::invalid_argument);

    const AttributesMap::Attribute& title = map.GetEntry("title");
    EXPECT_EQ(AttributeKind::String, title.kind);
    // The getter lends out the member's string without copying it, while the default has to own
    // its text because no object stands behind it.
    EXPECT_EQ(AttributeValue::kBorrowedText, title.getter(widget).Index());
    EXPECT_EQ(AttributeValue::kOwnedText, title.defaultValue.Index());
    title.setter(widget, AttributeValue("hello"));
    EXPECT_EQ("hello", widget.title);

    const AttributesMap::Attribute& corner = map.GetEntry("corner");
    EXPECT_EQ(AttributeKind::Unsigned, corner.kind);
    EXPECT_EQ(AttributeValue(2u), corner.parser("bottom", "ctx"));
    try {
        corner.parser("left", "slider");
        ADD_FAILURE();
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ("slider: unknown corner : 'left'", error.what());
    }
    // The usual path for text: the parser makes a value of the entry's kind and the setter stores
    // it in the object.
    corner.setter(widget, corner.parser("top", ""));
    EXPECT_EQ(Corner::kTop, widget.corner);
    EXPECT_EQ(AttributeValue(6), map.GetEntry("scaled").parser("3", "ignored"));
}

TEST(AttributesMapTests, FloatMemberNeverStoresNaNAndSkipsEqualValues)
{
    Widget widget;
    const AttributesMap::Attribute& alpha = widget.GetAttributesMap().GetEntry("alpha");
    EXPECT_EQ(AttributeKind::Double, alpha.kind);
    // The conversion to float throws before anything is assigned, which is why the member still
    // holds 1.0 afterwards.
    EXPECT_THROW(alpha.setter(widget, AttributeValue(std::nan(""))), std::out_of_range) << "no float holds a NaN";
    EXPECT_EQ(1.0f, widget.alpha);
    alpha.setter(widget, AttributeValue(1.0));
    EXPECT_EQ(0, widget.repaints);
    alpha.setter(widget, AttributeValue(0.5));
    EXPECT_EQ(0.5f, widget.alpha);
    EXPECT_EQ(1, widget.repaints);
    // Same order for a number too large for a float: the earlier 0.5 survives the failed write.
    EXPECT_THROW(alpha.setter(widget, AttributeValue(1e39)), std::out_of_range);
    EXPECT_EQ(0.5f, widget.alpha);

    Gauge gauge;
    const AttributesMap::Attribute& wide = gauge.GetAttributesMap().GetEntry("alpha");
    // A double member takes the other path: the conversion doesn't throw, but the value is treated
    // as unchanged and the write is skipped.
    wide.setter(gauge, AttributeValue(std::nan("")));
    EXPECT_EQ(0.5, gauge.alpha) << "a NaN counts as equal to the stored double";
    wide.setter(gauge, AttributeValue(0.75f));
    EXPECT_EQ(0.75, gauge.alpha);
}

TEST(AttributesMapTests, AccessorsAreCalledOnEveryWrite)
{
    Widget widget;
    const AttributesMap::Attribute& count = widget.GetAttributesMap().GetEntry("count");
    EXPECT_EQ(AttributeKind::Int, count.kind);
    count.setter(widget, AttributeValue(3));
    // The same value again still reaches the setter, unlike with member entries, so any check for
    // an unchanged value is left to the accessor.
    count.setter(widget, AttributeValue(3));
    EXPECT_EQ(2, widget.countWrites);
    EXPECT_EQ(AttributeValue(3), count.getter(widget));
    const AttributesMap::Attribute& name = widget.GetAttributesMap().GetEntry("name");
    EXPECT_EQ(AttributeFlags::NoCopy, name.flags);
    widget.name = "n";
    // The getter lambda returns a const reference, which is what allows the text to be borrowed. A
    // getter returning by value would leave nothing to refer to.
    EXPECT_EQ(AttributeValue::kBorrowedText, name.getter(widget).Index());
}

TEST(AttributesMapTests, MissingNamesAndConstants)
{
    const Widget widget;
    const AttributesMap& map = widget.GetAttributesMap();
    try {
        map.GetEntry("nope");
        ADD_FAILURE();
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ("attribute nope not found.", error.what());
    }
    EXPECT_EQ(nullptr, map.Find("nope"));
    // This view covers "size" within "sizes" and has no terminator after it, so the lookup must
    // respect the view's length.
    EXPECT_NE(nullptr, map.Find(std::string_view("sizes").substr(0, 4)));

    FixedWidget fixed;
    const AttributesMap::Attribute& size = fixed.GetAttributesMap().GetEntry("size");
    EXPECT_EQ(3u, static_cast<uint32_t>(size.flags));
    EXPECT_EQ(AttributeKind::Int, size.kind);
    // Writing to a constant is silently ignored and doesn't throw. The getter answers 42 from the
    // entry itself, and the int member inherited from Widget stays at 10.
    size.setter(fixed, AttributeValue(7));
    EXPECT_EQ(AttributeValue(42), size.getter(fixed));
    EXPECT_EQ(10, fixed.size);

    AttributesMap scratch("scratch");
    AttributesMap::Attribute& added = scratch.GetOrAdd("fresh");
    EXPECT_EQ(AttributeKind::Bool, added.kind);
    EXPECT_EQ(AttributeValue(false), added.defaultValue);
    // A fresh entry has no functions yet; whoever adds it has to fill them in before use.
    EXPECT_FALSE(added.getter || added.setter || added.parser);
    // The second call finds the existing entry, so asking again neither adds a duplicate nor
    // resets it.
    EXPECT_EQ(&added, &scratch.GetOrAdd("fresh"));
}

TEST(AttributesMapTests, DerivedMapKeepsTheBaseEntriesAndReplacesOne)
{
    const AttributesMap& base = Widget::BaseMap();
    FixedWidget fixed;
    const AttributesMap& derived = fixed.GetAttributesMap();
    // One more, not two: "extra" is new, while "size" replaces an entry that was already counted.
    EXPECT_EQ(base.GetEntries().size() + 1, derived.GetEntries().size());
    for (const auto& [name, entry] : base.GetEntries()) {
        if (name == "size")
            continue;
        const AttributesMap::Attribute& copy = derived.GetEntry(name);
        EXPECT_EQ(entry.kind, copy.kind) << name;
        EXPECT_EQ(entry.defaultValue, copy.defaultValue) << name;
        EXPECT_EQ(entry.flags, copy.flags) << name;
    }
    EXPECT_EQ(AttributeFlags::None, base.GetEntry("size").flags);
    // An inherited entry works on the derived object, since it reaches the member through the
    // holder passed in.
    derived.GetEntry("title").setter(fixed, AttributeValue("derived"));
    EXPECT_EQ("derived", fixed.title);
}

TEST(AttributesMapTests, SubMapAddsPrefixedEntriesReachingTheSubObject)
{
    Widget widget;
    const AttributesMap& partMap = widget.hover.GetAttributesMap();
    const AttributesMap& map = widget.GetAttributesMap();
    for (const auto& [name, entry] : partMap.GetEntries()) {
        const AttributesMap::Attribute* prefixed = map.Find("hover-" + name);
        // Fatal on purpose, because the pointer is dereferenced in the next checks.
        ASSERT_NE(nullptr, prefixed) << name;
        EXPECT_EQ(entry.flags, prefixed->flags);
        EXPECT_EQ(entry.kind, prefixed->kind);
        EXPECT_EQ(entry.defaultValue, prefixed->defaultValue);
    }
    // Also makes sure that the loop above had entries to compare; with an empty part map it would
    // pass without checking a thing.
    EXPECT_EQ(3u, partMap.GetEntries().size());
    EXPECT_EQ(3u, static_cast<uint32_t>(map.GetEntry("hover-kind").flags));
    // The call receives the widget, moves on to its hover member and runs the part's own entry
    // there.
    map.GetEntry("hover-color").setter(widget, AttributeValue::FromARGB(0xFF102030));
    EXPECT_EQ(juce::Colour(0xFF102030), widget.hover.colour);
    EXPECT_EQ(AttributeValue::FromARGB(0xFF102030), map.GetEntry("hover-color").getter(widget));
    EXPECT_EQ(AttributeValue("part"), map.GetEntry("hover-kind").getter(widget));
}

TEST(AttributesMapTests, CopyValuesBetweenClassesCopiesSharedNamesOfEqualKind)
{
    Gauge gauge;
    gauge.size = 99;
    gauge.count = 5;
    gauge.name = "gauge";
    gauge.alpha = 0.25;
    Widget widget;
    // The target comes first and the source second. Only names found in both maps with the same
    // kind are candidates, so the widget's title and hover entries keep their values.
    AttributesMap::CopyValues(widget, gauge);
    EXPECT_EQ(10, widget.size) << "unsigned and int are different kinds";
    EXPECT_EQ(5, widget.count);
    EXPECT_EQ(1, widget.countWrites);
    // The flag on the target's entry is enough to block the copy; the gauge's own "name" doesn't
    // carry it.
    EXPECT_EQ("", widget.name) << "NoCopy";
    EXPECT_EQ(0.25f, widget.alpha);

    AttributesMap::CopyValues(widget, gauge);
    // The copy compares values before calling the setter. That matters for accessors, which would
    // otherwise run again with 5.
    EXPECT_EQ(1, widget.countWrites) << "an equal value calls no setter";

    Widget other;
    other.size = 33;
    // Set on the nested part to show that prefixed entries take part in the copy like the widget's
    // own.
    other.hover.width = 4.0f;
    other.title = "copied";
    other.name = "not copied";
    AttributesMap::CopyValues(widget, other);
    EXPECT_EQ(33, widget.size);
    EXPECT_EQ(4.0f, widget.hover.width);
    EXPECT_EQ("copied", widget.title);
    EXPECT_EQ("", widget.name);
    // The other widget's count is 0 and this one's was 5, so the setter runs a second time.
    EXPECT_EQ(2, widget.countWrites);
    EXPECT_EQ(0, widget.nameWrites);
}

TEST(AttributesMapTests, SubObjectOfAnotherClassAnswersThroughItsOwnMap)
{
    struct Holder : AttributesHolder {
        const AttributesMap& GetAttributesMap() const override
        {
            // The prefixed names come from Part's map although the member is a WidePart, so the
            // entry and the object it meets disagree about where "width" lives.
            static const AttributesMap map =
                std::move(AttributesMap("holder").DefSubMap("bg-", &Holder::part, Part().GetAttributesMap()));
            return map;
        }
        WidePart part;
    } holder;
    const AttributesMap::Attribute& width = holder.GetAttributesMap().GetEntry("bg-width");
    // The answer is 5.0 and not Part's 1.0, so the entry must look up its name in the sub-object's
    // own map when called.
    EXPECT_EQ(AttributeValue(5.0), width.getter(holder)) << "the wide part's own entry";
    width.setter(holder, AttributeValue(8));
    EXPECT_EQ(8.0, holder.part.wide);
    // The float in the Part base is still at its initial value, which shows that the write didn't
    // go through Part's entry.
    EXPECT_EQ(1.0f, holder.part.width);
}

TEST(AttributesMapTests, MixInEntriesCrossCastAndRefuseOtherHolders)
{
    FeaturedHolder featured;
    const AttributesMap::Attribute& level = FeaturedHolder::Map().GetEntry("level");
    level.setter(featured, AttributeValue(9));
    EXPECT_EQ(9, featured.level);
    Widget widget;
    // A Widget has no Feature part, so the cast throws instead of reading unrelated memory.
    EXPECT_THROW(level.getter(widget), std::bad_cast);
    AttributesMap::Attribute empty;
    // Calling an empty std::function throws; an entry without a getter fails this way for whatever
    // holder it is given.
    EXPECT_THROW(empty.getter(widget), std::bad_function_call);
}

// A component with an image table, as the image entries expect.
class ImageComponent : public AttributesHolder {
public:
    const AttributesMap& GetAttributesMap() const override
    {
        // The 5 is handed on to SetImagePath as its flags argument, where lastFlags records it.
        static const AttributesMap map = std::move(AttributesMap("image-component").DefImage<ImageComponent>("bg-image", 5));
        return map;
    }
    std::string GetImagePathForKey(std::string_view key) const
    {
        // The map is keyed by std::string without a transparent comparator, so the view has to be
        // turned into a string for the lookup.
        const auto found = images.find(std::string(key));
        return found == images.end() ? std::string() : found->second;
    }
    bool SetImagePath(const std::string& key, const std::string& path, int flags)
    {
        lastFlags = flags;
        // An empty path leaves an earlier image in place, but its flags have already been
        // recorded.
        if (path.empty())
            return false;
        // The prefix makes the stored path differ from the one passed in, so a test can tell that
        // a getter reads this table and doesn't echo the written value.
        images[key] = "/resolved/" + path;
        return true;
    }
    std::map<std::string, std::string> images;
    int lastFlags = 0;
};

TEST(AttributesMapTests, ImageEntriesReachTheComponentsImageTable)
{
    ImageComponent component;
    const AttributesMap::Attribute& image = component.GetAttributesMap().GetEntry("bg-image");
    EXPECT_EQ(AttributeKind::String, image.kind);
    EXPECT_EQ(AttributeFlags::Image, image.flags);
    EXPECT_EQ(AttributeValue(""), image.defaultValue);
    EXPECT_EQ(AttributeValue(""), image.getter(component));
    image.setter(component, AttributeValue("knob.png"));
    EXPECT_EQ(5, component.lastFlags);
    EXPECT_EQ(AttributeValue("/resolved/knob.png"), image.getter(component));
    // The component returns the path by value, so the entry has to own the text; borrowing would
    // refer to a temporary.
    EXPECT_EQ(AttributeValue::kOwnedText, image.getter(component).Index());
    // A number doesn't turn into a path implicitly, so the setter throws on the conversion to
    // text.
    EXPECT_THROW(image.setter(component, AttributeValue(3)), std::invalid_argument);
    Widget widget;
    // Image entries are tied to the component class named in DefImage and refuse a holder of
    // another class.
    EXPECT_THROW(image.getter(widget), std::bad_cast);
}

} // namespace
