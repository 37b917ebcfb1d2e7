// The level pack's unpacking, as the browser does it before the game boots: `levelpack_unpack
// PACK [RUNS]` unpacks the pack RUNS times (default 20) and prints the fastest and the median
// time. Built here for the desktop; for the browser's figure, compile it with em++ as the web
// preset does (-Oz) and -sNODERAWFS=1, and run it under node.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "levels/LevelPack.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: levelpack_unpack PACK [RUNS]\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string pack = bytes.str();
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
    std::vector<double> ms;
    std::size_t files = 0, text = 0;
    for (int i = 0; i < runs; ++i) {
        std::string error;
        const auto start = std::chrono::steady_clock::now();
        const auto unpacked = levels::UnpackLevels(pack, error);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (!unpacked) {
            std::fprintf(stderr, "levelpack_unpack: %s: %s\n", argv[1], error.c_str());
            return 1;
        }
        files = unpacked->size();
        text = 0;
        for (const auto& f : *unpacked) text += f.bytes.size();
    }
    std::sort(ms.begin(), ms.end());
    std::printf("levelpack_unpack: %zu bytes into %zu files, %zu bytes; fastest %.2f ms, median %.2f ms of %d\n",
                pack.size(), files, text, ms.front(), ms[ms.size() / 2], runs);
    return 0;
}
