#pragma once
// The persistent preference store: text key to 32-bit integer, kept across runs.

#include <cstdint>
#include <string_view>

namespace platform {

/// The stored value of `key`, or `fallback` (0 unless given) when it was never written.
int32_t GetPref(std::string_view key, int32_t fallback = 0);
/// Stores `value` under `key`; saved at the end of the frame.
void SetPref(std::string_view key, int32_t value);
/// Whether `key` has been written.
bool HasPref(std::string_view key);
/// Whether the stored preferences were there but could not be read at start: this run plays on
/// defaults and saves nothing, so that the file is never written over.
bool PrefsUnreadable();

}  // namespace platform
