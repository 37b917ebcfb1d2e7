#pragma once
// The gleaner command line, read strictly before anything runs: a missing, non-numeric or
// out-of-range value is one error naming its flag.

#include <string>

#include "app/desktop/Desktop.h"
#include "app/headless/AutoplayRun.h"

namespace app {

/// The flags as given, before their values are read.
struct CommandLine {
    bool headless = false;
    std::string scenario;
    std::string dataDir;
    bool autoplay = false;
    bool log = false;
    std::string difficulty, levels, mode, skill;
    std::string screenshot;
    std::string at;
    std::string scene;
    std::string play;
    std::string screenW, screenH;
    std::string replay;
    bool help = false;
    bool version = false;
};

/// Reads the flags of `argv`; false with `error` set on an unknown flag or a missing value.
bool ParseFlags(int argc, const char* const* argv, CommandLine& o, std::string& error);
/// The window and screenshot settings of the flags; false with `error` naming the flag.
bool DesktopSettings(const CommandLine& o, DesktopOptions& d, std::string& error);
/// The autoplay settings of the flags: "--difficulty 0..2", "--levels A-B" or "--levels A", "--mode stages".
bool AutoplaySettings(const CommandLine& o, AutoplayOptions& a, std::string& error);

}  // namespace app
