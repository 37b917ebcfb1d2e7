#pragma once
// The engine log: keeps every line for the run (scenarios read them) and hands each to a sink.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct LogLine {
    bool error = false;
    std::string text;
};

class LogBook {
public:
    /// Where lines go as they are written (stdout headless, stderr on desktop).
    void SetSink(std::function<void(const LogLine&)> sink) { sink_ = std::move(sink); }
    void Write(bool error, std::string_view text);
    const std::vector<LogLine>& Lines() const { return lines_; }
    /// Forgets the lines kept so far (a long-running harness).
    void Clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
    std::function<void(const LogLine&)> sink_;
};

/// The log of the booted engine, or nullptr before boot (lines then go to stderr).
LogBook* CurrentLog();
void SetCurrentLog(LogBook* log);

}  // namespace engine
