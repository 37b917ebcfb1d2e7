// The scenario reader: any text is read or refused with a message naming a line, without fault.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/headless/Scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string error;
    auto scenario = app::ParseScenario(std::string(reinterpret_cast<const char*>(data), size), error);
    if (!scenario && error.empty()) std::abort();
    return 0;
}
