#pragma once

#include "OndrelProcessor/ContentLoader.h"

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

// Sets the file whose elements are being read and restores the previous one.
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

} // namespace Ondrel::WrapperLib::ContentReading
