// Every content error of the element readers, as (snippet, message) rows.
#include "ContentLoaderTestSupport.h"
#include "Params/ParameterDescriptor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace ContentTest;
using Ondrel::WrapperLib::ParameterDescriptor;
using Ondrel::WrapperLib::ParamValue;
using testing::HasSubstr;

namespace {

// Name for a param element that has none. Its block numbers, Voice 2 and Osc 3, let IDX_ tokens
// resolve, while IDX_Filter finds no such block and gives the error of its row.
constexpr const char* kDefaultParamName = "Voice2_Osc3_Wave";

std::string AttributeOr(const Node* node, const char* name, const char* fallback)
{
    const auto* attribute = node->first_attribute(name);
    return attribute ? attribute->value() : fallback;
}

// Reads a root snippet as the contents reader does: constants, item lists and
// mapping tables of the root, then each param element's list, mapping and roles.
void ReadSnippet(const Node* root, ContentLoader::SPredefinedInfo& info)
{
    // Constants come first because item ranges, conditions and counts further down may use them in
    // expressions. Content errors are thrown, so the first one ends the whole snippet and no
    // return value is checked here.
    ContentLoader::ParseConstants(root, info);
    // Named lists must be known before the parameters that refer to them; the rows with item_list
    // X show the error for an unknown name.
    ContentLoader::ReadItemLists(root, info, true);
    // Tables are looked up by name too, from a param's mapping-table attribute, so they also
    // precede the loop.
    ContentLoader::ReadMappingTables(root, info);
    // Takes direct children of the root in document order. Each gets a descriptor of its own, so
    // one param can affect the next only through info.
    for (const Node* param = root->first_node("param"); param; param = param->next_sibling("param")) {
        const std::string name = AttributeOr(param, "name", kDefaultParamName);
        ParameterDescriptor descriptor;
        // Only the presence of datasize counts, not its number: a default value of four bytes
        // marks the descriptor as a data parameter. The row that joins is_macro_name_param with a
        // mapping amount needs it to get past the data parameter check and reach the conflict.
        if (param->first_attribute("datasize"))
            descriptor.mDefaultValue = ParamValue::FromData("data", 4);
        // The plain reader runs only for a param without versioned lists that has an item or
        // item_list child. Its last argument is true when sent is absent or exactly 1; the rows
        // with sent="0" pass false.
        if (ContentLoader::HasVersionedItemLists(param))
            ContentLoader::ReadVersionedItemLists(param, name, info, descriptor);
        else if (param->first_node("item") || param->first_node("item_list"))
            ContentLoader::ReadUnversionnedItemList(param, info, name, AttributeOr(param, "sent", "1") == "1");
        const auto own = ContentLoader::ReadMappingAttributes(param, name, info);
        if (own)
            descriptor.mMapping = *own;
        // The flag says that the param already has a mapping from its own attributes; mapping
        // child elements are then an error, as in the row that has both.
        ContentLoader::ReadVersionedMappings(param, name, own.has_value(), info, descriptor);
        ContentLoader::ReadMappingRoles(param, name, info, descriptor);
        // Comes after the mapping readers, as ApplyMappedDefaultValue gets only the text and the
        // descriptor they have filled.
        if (const auto* mapped = param->first_attribute("defaultvalmapped"))
            ContentLoader::ApplyMappedDefaultValue(mapped->value(), descriptor);
    }
}

// One faulty snippet and the text its error must contain. The text may be just a part of the
// message, so a row can leave out a long or variable end.
struct ErrorCase {
    std::string body;     // children of the root
    std::string expected; // "$DIR": the contents folder as written, "$CANON": canonical
};

// 257 characters, for the row that expects Item too long. It must be defined ahead of kErrorCases:
// objects with dynamic initialization in one file are set up in order of definition, and that row
// copies this string.
const std::string kLongText(257, 'x');

// Each row holds one mistake plus the valid content needed to reach it, such as the list A that
// versioned rows refer to. Some values sit on an edge: 16777217 is 2^24 + 1, the first positive
// whole number a 32-bit float can't hold, and gets the same message as 3.5; nb written as 0 - 2
// evaluates to -2; block number 99999999999 is too large for a 32-bit int; version 1.1.9 after
// 1.2.0 is out of order although its last digit is higher.
const ErrorCase kErrorCases[] = {
    // Constants
    {R"(<constants><double name="A" value="1"/><double name="A" value="2"/></constants>)",
     "Arithmetic constant \"A\" already exists !"},
    {R"(<constants><double name="A-B" value="1"/></constants>)",
     "Invalid arithmetic constant name \"A-B\": contains reserved characters ( ()*/\\%+-<>=!&|)"},
    {R"(<constants><double name="A B" value="1"/></constants>)", "Invalid arithmetic constant name \"A B\""},
    {R"(<constants><double name="1A" value="1"/></constants>)", "Constants can't begin with a '-' or a number: 1A"},
    {R"(<constants><string name="-S" value="1"/></constants>)", "Constants can't begin with a '-' or a number: -S"},
    {R"(<constants><string name="OSC" value="x"/><string name="OSC_COUNT" value="y"/></constants>)",
     "Conflict in constant names (one is a substring of the other): OSC_COUNT vs OSC "},
    {R"(<constants><string name="OSC_COUNT" value="x"/><string name="OSC" value="y"/></constants>)",
     "Conflict in constant names (one is a substring of the other): OSC vs OSC_COUNT "},
    {R"(<constants><string name="S" value="x"/><string name="S" value="y"/></constants>)",
     "Conflict in constant names (one is a substring of the other): S vs S "},
    {R"(<constants><double name="A"/></constants>)", "Attribute (value) required not defined"},
    {R"(<constants><double value="1"/></constants>)", "Attribute (name) required not defined"},
    {R"(<constants><double name="A" value="B + 1"/></constants>)", "Unknown constant: B"},
    // Included files
    {R"(<constants><xmlfile filename="missing.xml"/></constants>)", "xml file '$DIR/missing.xml' not found."},
    {R"(<constants><xmlfile filename="empty.xml"/></constants>)", "Failed to parse xml file '$CANON/empty.xml'"},
    {R"(<constants><xmlfile filename="declaration.xml"/></constants>)",
     "xml file '$CANON/declaration.xml' has no root node."},
    {R"(<constants><xmlfile filename="broken.xml"/></constants>)", "Failed to parse file: $CANON/broken.xml"},
    {R"(<constants><xmlfile file="a.xml"/></constants>)", "Attribute (filename) required not defined"},
    {R"(<constants><xmlfile filename="../outside.xml"/></constants>)",
     "is outside the contents and resources folders."},
    // Item lists
    {R"(<item_list name="L"><item text="a"/></item_list><item_list name="L"><item text="b"/></item_list>)",
     "Duplicated Item List name L"},
    {R"(<item_list name="L"><item_list name="X"/></item_list>)", "Item List X not existing"},
    {R"(<param><item text="a"/><item_list name="X"/></param>)", "Item List X not existing"},
    {R"(<param><item_list name="X" version="1.0.0"/></param>)", "Item List X not existing"},
    {R"(<item_list name="L"><item/></item_list>)", "Attribute (text) required not defined"},
    {R"(<item_list name="L"><item_list/></item_list>)", "Attribute (name) required not defined"},
    {R"(<item_list><item text="a"/></item_list>)", "Attribute (name) required not defined"},
    {"<param><item text=\"" + kLongText + "\"/></param>", "Item too long " + kLongText},
    {R"(<param><item text="a"/><if constant="2"><item text="b"/></if></param>)",
     "<if>: constant must evaluate to 0 or 1."},
    {R"(<param><item text="a"/><if><item text="b"/></if></param>)", "if: Attribute (constant) required not defined"},
    {R"(<param><item text="a" processorvalue="3.5"/></param>)",
     "Voice2_Osc3_Wave uses a non int discrete value, the items should be mapped to int values for the processor"},
    {R"(<param><item text="a" processorvalue="16777217"/></param>)", "Voice2_Osc3_Wave uses a non int discrete value"},
    {R"(<param><item text="a"/><item text="b" processorvalue="4"/><item text="c"/></param>)",
     "Attribute (processorvalue) required not defined"},
    {R"(<item_list name="L"><item text="a"/><item_list name="L2" version="1.0.0"/></item_list>)",
     "L: can't have versionned item_list inside another item_list."},
    {R"(<item_list name="E"><item text="a" processorvalue="4"/></item_list>
        <param sent="0"><item text="x"/><item_list name="E"/></param>)",
     "Can't use item_list with processor_value attributes when it's not the only node."},
    {R"(<param><item from="1" to="2"/></param>
        <param sent="0"><item text="x" processorvalue="4"/><item from="1" to="2"/></param>)",
     "Can't use item_list with processor_value attributes when it's not the only node."},
    {R"(<item_list name="L"><item from="1" to="3" nb="2"/></item_list>)", "L: 'to' and 'nb' are mutually exclusive."},
    {R"(<item_list name="L"><item from="1" to="3" step="2"/></item_list>)",
     "L: 'to' and 'step' can't be used together. Use 'step' and 'nb' instead."},
    {R"(<item_list name="L"><item from="1"/></item_list>)", "L: 'from' requires 'to' or 'nb'."},
    {R"(<item_list name="L"><item from="1" nb="0 - 2"/></item_list>)", "L: 'nb' can't be negative."},
    {R"(<item_list name="L"><item from="1" nb="5000000"/></item_list>)", "L: a range can't have more than"},
    {R"(<item_list name="L"><item from="1" to="Unknown"/></item_list>)", "Unknown constant: Unknown"},
    {R"(<item_list name="A"><item text="a"/></item_list>
        <param><item_list name="A" version="1.0.0"/><item text="b"/></param>)",
     "Voice2_Osc3_Wave: can't have versionned item_list and normal items in the same param."},
    {R"(<item_list name="A"><item text="a"/></item_list>
        <param><item_list name="A" version="1.2.0"/><item_list name="A" version="1.1.9"/></param>)",
     "Versionned item lists must be ordered by version number"},
    {R"(<item_list name="A"><item text="a"/></item_list><param><item_list name="A" version="1.2.0"/><item_list name="A"/></param>)",
     "Voice2_Osc3_Wave: can't have versionned item_list and normal items in the same param."},
    {R"(<mapping-table name="T" values="0;1"/>)", "mapping-table 'T': Can't convert value to float: ;1"},
    {R"(<mapping-table name="T" values="0,1&#10;"/>)", "mapping-table 'T': Can't convert value to float: \n"},
    {R"(<mapping-table name="T" values="1,0"/>)", "TablePotardMapping: table is not striclty increasing."},
    {R"(<mapping-table name="T"/>)", "Attribute (values) required not defined"},
    // Value mappings
    {R"(<param mapping-table="T"/>)", "mapping-table 'T' not found."},
    {R"(<mapping-table name="T" values="0,1"/><param mapping-table="T" mapping-min="0"/>)",
     "mapping-table is not compatible with mapping, mapping-min, and mapping-max."},
    {R"(<param mapping="Exp" mapping-max="1"/>)", "Voice2_Osc3_Wave: Attribute (mapping-min) required not defined"},
    {R"(<param mapping-min="1"/>)", "Voice2_Osc3_Wave: Attribute (mapping-max) required not defined"},
    {R"(<param mapping="Nope"/>)", "Potard Mapping not found Nope"},
    {R"(<param mapping-min="0" mapping-max="1" mapping-flipped="yes"/>)",
     "Invalid argument for attribute mapping-flipped in node param: required one of 0, false, 1, true instead of : "
     "yes"},
    {R"(<param><mapping version="2.0.0" mapping-min="0" mapping-max="1"/><mapping version="1.0.0" mapping-min="0" mapping-max="1"/></param>)",
     "Versionned mappings must be ordered by version number"},
    {R"(<param><mapping version="1.0.0"/></param>)", "Voice2_Osc3_Wave: missing mapping info in <mapping> child node."},
    {R"(<param><mapping mapping-min="0" mapping-max="1"/></param>)",
     "Voice2_Osc3_Wave: Attribute (version) required not defined"},
    {R"(<param mapping-min="0" mapping-max="1"><mapping version="1.0.0" mapping-min="0" mapping-max="1"/></param>)",
     "Voice2_Osc3_Wave: can't have <mapping> child node if the param already has mapping attributes"},
    // Macro-mapping roles
    {R"(<param mappable="1"/>)", "Attribute (mapping_param) required not defined"},
    {R"(<param mappable="maybe" mapping_param="M"/>)",
     "Invalid argument for attribute mappable in node Voice2_Osc3_Wave"},
    {R"(<param mappable="1" mapping_param="M" nb_mapping="0 - 1"/>)", "nb_mapping must be a count from 0 on."},
    {R"(<param mappable="1" mapping_param="M" mapped_slot="x"/>)", "stoi"},
    {R"(<param is_mapping_param="0"/>)", "Attribute (mappable_param) required not defined"},
    {R"(<param is_mapping_param="1" is_mapping_amount_param="1" mappable_param="X" mapping_index="0"/>)",
     "Param Voice2_Osc3_Wave can't have is_mapping_param and is_mapping_amount_param at the same time."},
    {R"(<param is_mapping_param="1" is_mapping_minvalue_param="1" mappable_param="X" mapping_index="0"/>)",
     "Param Voice2_Osc3_Wave can't have is_mapping_param and is_mapping_minvalue_param at the same time."},
    {R"(<param is_mapping_amount_param="1" mappable_param="X"/>)", "Attribute (mapping_index) required not defined"},
    {R"(<param is_macro_name_param="0"/>)",
     "Parameter with is_macro_name_param must be a data parameter. (requires attribute datasize)"},
    {R"(<param datasize="4" is_mapping_amount_param="1" mappable_param="X" mapping_index="0" is_macro_name_param="1"/>)",
     "Param Voice2_Osc3_Wave can't have is_macro_name_param and is_mapping_param or is_mapping_amount_param at the "
     "same time."},
    // Block index tokens
    {R"(<param mappable="1" mapping_param="Osc IDX_"/>)",
     "Empty block name in 'Osc IDX_' for parameter Voice2_Osc3_Wave"},
    {R"(<param mappable="1" mapping_param="IDX_ Osc"/>)", "Empty block name in 'IDX_ Osc'"},
    {R"(<param mappable="1" mapping_param="IDX_Filter"/>)",
     "Couldn't find idx in block Filter for parameter Voice2_Osc3_Wave"},
    {R"(<param name="OscA_Osc" mappable="1" mapping_param="IDX_Osc"/>)", "Bad block index for parameter OscA_Osc: "},
    {R"(<param name="Voice99999999999_X" mappable="1" mapping_param="IDX_Voice"/>)",
     "Bad block index for parameter Voice99999999999_X: 99999999999"},
};

// Puts the folders of this run into an expected text, as the table is built before they exist. The
// text comes by value, so the row keeps its placeholders. A file that is not found is reported by
// the path as written ($DIR), one that exists but can't be used by its canonical path ($CANON).
std::string WithFolders(std::string text, const std::string& folder, const std::string& canonical)
{
    StringUtils::ReplaceAllInPlace(text, "$DIR", folder);
    StringUtils::ReplaceAllInPlace(text, "$CANON", canonical);
    return text;
}

// Reads every row on its own. EXPECT instead of ASSERT lets the rows after a failure still run,
// and SCOPED_TRACE shows the snippet that failed.
TEST(ContentLoaderErrorsTest, EveryContentErrorHasItsMessage)
{
    TempFolder folder;
    // Exists one level above the contents folder, so the row with ../outside.xml is refused for
    // its place and not because the file can't be found.
    folder.Write("outside.xml", "<rootnode/>");
    folder.Write("contents/empty.xml", "");
    // A declaration with no element after it parses but gives no root node, unlike broken.xml,
    // whose open tag meets the wrong closing tag and fails to parse.
    folder.Write("contents/declaration.xml", "<?xml version=\"1.0\"?>\n");
    folder.Write("contents/broken.xml", "<rootnode><open></rootnode>");
    const std::string contents = folder.Path() + "/contents";
    // canonical throws on a path that does not exist, so it comes after the writes that create the
    // folder. The result differs from contents when the temporary folder is reached through a
    // symbolic link, hence two placeholders.
    const std::string canonical = std::filesystem::canonical(contents).string();

    for (const ErrorCase& row : kErrorCases) {
        SCOPED_TRACE(row.body);
        // New for each row: names such as A, L and T return in several rows and would otherwise
        // clash as duplicates.
        ReadingContext context;
        // Base for the relative names in xmlfile elements; contents.xml itself is not written, as
        // only its folder matters.
        context.info.mCurrentFilePath = contents + "/contents.xml";
        const Snippet root("<rootnode>" + row.body + "</rootnode>");
        const std::string message = MessageOf([&] { ReadSnippet(root.Root(), context.info); });
        EXPECT_THAT(message, HasSubstr(WithFolders(row.expected, contents, canonical)));
    }
}

// The counterpart to the table: lists, conditions, tables, a mapped default, block tokens and
// versioned lists all get through ReadSnippet when well formed, so the messages above come from
// the faulty content and not from the helper.
TEST(ContentLoaderErrorsTest, TheSnippetReaderAcceptsWellFormedContent)
{
    ReadingContext context;
    // N - 1 is 1, so the condition holds and list A is read beside item x. Voice1_P supplies the 1
    // for IDX_Voice. The unnamed params share the default name without a clash, since each has its
    // own descriptor.
    const Snippet root(R"(<rootnode><constants><double name="N" value="2"/></constants>
        <item_list name="A"><item text="a"/></item_list><mapping-table name="T" values="0,1,4"/>
        <param><item text="x"/><if constant="N - 1"><item_list name="A"/></if></param>
        <param mapping-table="T" defaultvalmapped="1"/>
        <param name="Voice1_P" mappable="1" mapping_param="M IDX_Voice"/>
        <param><item_list name="A" version="1.0.0"/></param></rootnode>)");
    EXPECT_EQ(MessageOf([&] { ReadSnippet(root.Root(), context.info); }), "");
}

} // namespace
