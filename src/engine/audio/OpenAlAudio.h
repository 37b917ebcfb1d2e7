#pragma once
// The browser's sound output: emscripten's OpenAL on Web Audio, one source per playing clip.

#include <memory>

#include "engine/audio/AudioService.h"

namespace engine {

/// Opens OpenAL's default device; nullptr (with one info line) when there is none, so the game
/// runs silent. The browser holds the sound until the first touch or click.
std::unique_ptr<AudioOutput> OpenOpenAlAudio();

}  // namespace engine
