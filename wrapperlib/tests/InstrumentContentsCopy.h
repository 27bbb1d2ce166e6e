#pragma once

#include "../../basictools/tests/TemporaryFolder.h"
#include "OndrelProcessor/content/ProcessorDescriptors.h"
#include "Params/InstrumentParamDescArray.h"
#include "files/Resources.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include "BuildTreePath.h"

// A private copy of the instrument's contents file and of its parameter actions
// file in a resource folder of their own, with the process-wide tables the read
// fills emptied first. A contents file is read once per process under its
// path, while tests reset those tables in between: a fresh path makes each
// test read it again. The resource folder
// sits one level down, so the controller's "tmp" working folder beside it is
// private too: beside the temporary folder itself it would be the system's
// /tmp/tmp, whose preference file every test process shares.
class InstrumentContentsCopy {
public:
    InstrumentContentsCopy()
    {
        CSingleton<Ondrel::WrapperLib::InstrumentParamDescArray>::DestroyInstance();
        CSingleton<Ondrel::WrapperLib::ProcessorDescriptors>::DestroyInstance();
        std::filesystem::create_directory(mResources);
        std::filesystem::copy_file(OrvexTest::BuildTreePath(ORVEX_CONTENTS_FILE), mResources + "/Orvex V3.xml");
        std::filesystem::copy_file(std::filesystem::path(OrvexTest::BuildTreePath(ORVEX_CONTENTS_FILE)).parent_path() /
                                       "Orvex V3_actions.xml",
                                   mResources + "/Orvex V3_actions.xml");
        CSingleton<Ondrel::Resources>::GetInstance()->AddNewResourcesPath(mResources);
    }
    const std::string& Folder() const { return mResources; }
    // The contents file's text, and the text written in its place (before the controller reads it).
    std::string Text() const
    {
        std::ifstream in(File());
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    void SetText(const std::string& text) const { std::ofstream(File(), std::ios::trunc) << text; }
    // Declarations added at the start of the instrument's internal parameters.
    void AddInternalParams(const std::string& declarations) const
    {
        std::string text = Text();
        text.insert(text.find("<internal>") + 10, declarations);
        SetText(text);
    }
    // Host-visible declarations: automatable ones at the start of the list (the others' ids
    // move), the others at its end, where the instrument's own non-automatable ones are.
    // The host ids the file states for the parameters added after the reserved ones move with them.
    void AddHostParams(const std::string& automatable, const std::string& notAutomatable) const
    {
        std::string text = Text();
        text.insert(text.find("</vst>"), notAutomatable);
        text.insert(text.find("<vst>") + 5, automatable);
        SetText(MoveFirstAddedHostId(text, ParamCount(automatable + notAutomatable)));
    }
    // A contents file's text with by more host parameters before the reserved ones.
    static std::string MoveFirstAddedHostId(std::string text, size_t by)
    {
        const std::string attribute = "first_host_id=\"";
        const size_t at = text.find(attribute);
        if (at == std::string::npos)
            return text;
        const size_t begin = at + attribute.size();
        const size_t end = text.find('"', begin);
        text.replace(begin, end - begin, std::to_string(std::stoul(text.substr(begin, end - begin)) + by));
        return text;
    }

    static size_t ParamCount(const std::string& declarations)
    {
        const std::string tag = "<param ";
        size_t count = 0;
        for (size_t at = declarations.find(tag); at != std::string::npos; at = declarations.find(tag, at + tag.size()))
            ++count;
        return count;
    }

private:
    std::string File() const { return mResources + "/Orvex V3.xml"; }

    TemporaryFolder mFolder;
    std::string mResources = mFolder.Path() + "/Resources";
};
