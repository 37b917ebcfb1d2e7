// The command line: any arguments (one per line of the input) are read or refused with a
// message naming the flag, and what is read lies in range.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::vector<std::string> words = {"gleaner"};
    std::string word;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') words.push_back(std::move(word)), word.clear();
        else word += static_cast<char>(data[i]);
    }
    words.push_back(word);
    std::vector<const char*> argv;
    for (auto& w : words) argv.push_back(w.c_str());
    app::CommandLine o;
    app::DesktopOptions d;
    app::AutoplayOptions a;
    std::string error;
    if (!app::ParseFlags(static_cast<int>(argv.size()), argv.data(), o, error) ||
        !app::DesktopSettings(o, d, error) || !app::AutoplaySettings(o, a, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (d.width < 1 || d.height < 1 || !(d.at >= 0) || a.difficulty < 0 || a.difficulty > 2 || a.first < 1 ||
        a.first > a.last || a.last > 120)
        std::abort();
    return 0;
}
