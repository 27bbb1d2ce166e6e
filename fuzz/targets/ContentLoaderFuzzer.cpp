// The contents file loader on a set of files: the input holds the contents
// file and the files it may include ("inc1.xml", "inc2.xml", ...), separated
// by lines "--file--".
#include "FuzzSupport.h"
#include "OndrelProcessor/content/ContentLoader.h"
#include "OndrelProcessor/content/ProcessorDescriptors.h"
#include "Params/InstrumentParamDescArray.h"
#include "files/Resources.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kSeparator = "\n--file--\n";
constexpr size_t kMaxFiles = 4;

void WriteFile(const std::string& path, std::string_view text)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = [] {
        std::string root = OrvexFuzz::ScratchFolder("orvex-fuzz-contents");
        CSingleton<Ondrel::Resources>::GetInstance()->AddNewResourcesPath(root);
        return root;
    }();
    // The loader reads a path once per process: each input gets a name of its own.
    static unsigned long runs = 0;
    const std::string contents = folder + "/contents" + std::to_string(++runs) + ".xml";

    std::string_view rest(reinterpret_cast<const char*>(data), size);
    for (size_t file = 0; file < kMaxFiles; ++file) {
        const size_t end = file + 1 < kMaxFiles ? rest.find(kSeparator) : std::string_view::npos;
        const std::string_view text = rest.substr(0, end);
        WriteFile(file == 0 ? contents : folder + "/inc" + std::to_string(file) + ".xml", text);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + kSeparator.size());
    }

    CSingleton<Ondrel::WrapperLib::InstrumentParamDescArray>::DestroyInstance();
    CSingleton<Ondrel::WrapperLib::ProcessorDescriptors>::DestroyInstance();
    CSingleton<Ondrel::WrapperLib::ProcessorDescriptors>::GetInstance()->AddDescriptor("e/libMain.so", "Main", true);
    Ondrel::WrapperLib::ContentLoader loader(5, false, {});
    loader.LoadSharedXml(contents, "host");
    std::filesystem::remove(contents);
    return 0;
}
