// The preference store's file: any text reads without fault, and what the store writes of it
// reads back to the same entries (nothing read as a comment, nothing split).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/prefs/PrefStore.h"
#include "engine/log/LogBook.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::LogBook log;  // damaged lines are logged; kept here, not printed
    engine::SetCurrentLog(&log);
    engine::PrefStore store;
    std::string saved;
    store.UseBackend("fuzz", text, [&](const std::string& t) { return saved = t, true; });
    // Keys taken from the input go through Set as the game's would.
    std::size_t cut = text.find('\x01');
    if (cut != std::string::npos) store.Set(std::string_view(text).substr(0, cut), static_cast<int32_t>(size));
    const std::string once = store.Serialise();

    engine::PrefStore again;
    again.UseBackend("fuzz again", once, [](const std::string&) { return true; });
    if (again.Serialise() != once) std::abort();
    store.SaveIfChanged();
    engine::SetCurrentLog(nullptr);
    return 0;
}
