#pragma once
// The desktop's sound output: an SDL2 audio device mixing one-shot clips.

#include <memory>

#include "engine/audio/AudioService.h"

namespace engine {

/// Opens the default sound device; nullptr (with one info line) when there is none, so the
/// game runs silent. SDL's audio subsystem is started and stopped with it.
std::unique_ptr<AudioOutput> OpenSdlAudio();

}  // namespace engine
