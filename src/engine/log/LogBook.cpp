/*
 * Routes platform log calls to the current LogBook, which stores each line before handing it to
 * its sink; with no book set, lines go to stderr.
 */
#include "engine/log/LogBook.h"

#include <cstdio>

#include "platform/log.h"

namespace engine {
namespace {
LogBook* gLog = nullptr;
}

void LogBook::Write(bool error, std::string_view text) {
    lines_.push_back({error, std::string(text)});
    // The sink gets a reference into lines_, so it must not write to or clear this book while
    // using it.
    if (sink_) sink_(lines_.back());
}

LogBook* CurrentLog() { return gLog; }
void SetCurrentLog(LogBook* log) { gLog = log; }

}  // namespace engine

namespace platform {

void Log(std::string_view text) {
    if (auto* l = engine::CurrentLog()) l->Write(false, text);
    else std::fprintf(stderr, "log: %.*s\n", static_cast<int>(text.size()), text.data());
}

void LogError(std::string_view text) {
    if (auto* l = engine::CurrentLog()) l->Write(true, text);
    else std::fprintf(stderr, "error: %.*s\n", static_cast<int>(text.size()), text.data());
}

}  // namespace platform
