#pragma once

// A GUI built from a components body through a builder of the benchmark's
// choice (its own parameters), on a root of 1200 × 800 or the size given.
#include "log/CLog.h"
#include "threads/CSingleton.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "files/Resources.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace OrvexBench {

template <class Builder>
class BuiltGui {
public:
    explicit BuiltGui(const std::string& body, int width = 1200, int height = 800)
        : mPath((std::filesystem::temp_directory_path() / ("orvex-bench-built-" + std::to_string(getpid()) + ".xml"))
                    .string())
    {
        CSingleton<CLog>::GetInstance()->SetConsoleOutput(false);
        std::ofstream(mPath) << "<rootnode syntax_version='1'><components x='0' y='0'>" << body
                             << "</components></rootnode>";
        Ondrel::Resources::GetInstance()->AddNewResourcesPath(std::filesystem::path(mPath).parent_path().string());
        mRoot.setSize(width, height);
    }
    ~BuiltGui() { std::remove(mPath.c_str()); }

    // Builds once the builder is set up; false on a build error.
    bool Build() { return mBuilt = mBuilder.BuildUI(mPath, "", "", false, nullptr); }
    template <class T>
    T* Get(const std::string& name)
    {
        if (!mBuilt)
            return nullptr;
        const auto found = mBuilder.GetShared().mComponents.find(name);
        return found == mBuilder.GetShared().mComponents.end() ? nullptr : dynamic_cast<T*>(found->second);
    }
    std::string Error() const { return mBuilder.GetLastError(); }
    Builder& GetBuilder() { return mBuilder; }

private:
    std::string mPath;
    Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent mRoot{"Root"};
    Builder mBuilder{nullptr, &mRoot};
    bool mBuilt = false;
};

} // namespace OrvexBench
