#pragma once

#include "OndrelProcessor/content/ContentLoader.h"
#include "Params/ParameterDescriptors.h"
#include "text/StringUtils.h"
#include "xml/XmlDocument.h"
#include "xml/xml_tools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace ContentTest {

using Ondrel::WrapperLib::ContentLoader;
using Node = ContentLoader::Node;

// A fresh folder under the system's temporary folder, removed with its files.
class TempFolder {
public:
    TempFolder() :
        mPath(std::filesystem::temp_directory_path() / StringUtils::RandomHexString("orvex-content-%%%%%%%%%%%%"))
    {
        std::filesystem::create_directories(mPath);
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string Path() const { return mPath.string(); }
    // Writes text to the relative path (folders created) and returns the full path.
    std::string Write(const std::string& relative, const std::string& text) const
    {
        const std::filesystem::path file = mPath / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    }

private:
    std::filesystem::path mPath;
};

// A parsed XML snippet whose root is its first element.
class Snippet {
public:
    explicit Snippet(const std::string& text) : mDocument(xml_tools::ParseString(text, false)) {}
    const Node* Root() const { return mDocument->Root(); }
    const Node* Child(const char* name) const { return Root()->first_node(name); }

private:
    std::unique_ptr<xml_tools::XmlDocument> mDocument;
};

// A reading context over a descriptor table of its own, with no loader.
struct ReadingContext {
    ReadingContext() { info.mDescriptors = &descriptors; }
    Ondrel::WrapperLib::ParameterDescriptors descriptors;
    ContentLoader::SPredefinedInfo info;
};

// The exception text of action, or "" when it throws nothing.
inline std::string MessageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

} // namespace ContentTest
