#pragma once

#include "ContentLoader.h"

#include <string>
#include <string_view>

// Small XML and expression helpers shared by the contents-file readers.
namespace Ondrel::WrapperLib::ContentReading {

using Node = ContentLoader::Node;
using Attribute = ContentLoader::Attribute;

bool IsElement(const Node* node);
std::string_view NameOf(const Node* node);
std::string_view NameOf(const Attribute* attribute);
std::string_view ValueOf(const Attribute* attribute);

// The first attribute of that name (null when none).
const Attribute* FindAttribute(const Node* node, std::string_view name);
// The last attribute of that name: where an element repeats one, the later counts.
const Attribute* FindLastAttribute(const Node* node, std::string_view name);
// The first attribute of that name, or the missing-attribute exception
// ("<context>: Attribute (<name>) required not defined").
const Attribute* RequireAttribute(const Node* node, std::string_view name, std::string_view context = {});

// The text evaluated over the file's numeric constants.
double Evaluate(std::string_view text, const ContentLoader::SPredefinedInfo& info);
// The text constants of the file replaced in text.
std::string ReplaceStringConstants(std::string_view text, const ContentLoader::SPredefinedInfo& info);

// The instrument's descriptors of the read; throws when the context has none.
ParameterDescriptors& DescriptorsOf(const ContentLoader::SPredefinedInfo& info);

// Included files may nest this deep; the shipped files include none.
inline constexpr size_t kMaxIncludeDepth = 16;
// block and if elements may nest this deep (included files count as a level);
// the shipped files use none. Each level recurses.
inline constexpr unsigned kMaxElementNesting = 32;

// Sets the included file whose elements are being read (a canonical path) and
// restores the previous one. Throws when the file is already being read (an
// include cycle; the message names the file that closes it) or when includes
// nest deeper than kMaxIncludeDepth.
class CurrentFilePathScope {
public:
    CurrentFilePathScope(ContentLoader::SPredefinedInfo& info, std::string path);
    ~CurrentFilePathScope();
    CurrentFilePathScope(const CurrentFilePathScope&) = delete;
    CurrentFilePathScope& operator=(const CurrentFilePathScope&) = delete;

private:
    ContentLoader::SPredefinedInfo& mInfo;
    std::string mPrevious;
};

// One more level of block, if or included file while it lives; throws past
// kMaxElementNesting, naming the element.
class NestingScope {
public:
    NestingScope(ContentLoader::SPredefinedInfo& info, std::string_view elementName);
    ~NestingScope();
    NestingScope(const NestingScope&) = delete;
    NestingScope& operator=(const NestingScope&) = delete;

private:
    ContentLoader::SPredefinedInfo& mInfo;
};

} // namespace Ondrel::WrapperLib::ContentReading
