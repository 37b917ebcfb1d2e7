/*
 * Passes a component's one-shot request to the current audio service, and holds the switch that
 * tells whether sound is on.
 */
#include "platform/audio.h"

#include <utility>

#include "engine/audio/AudioService.h"

namespace platform {
namespace {
SoundSwitch gSoundSwitch = nullptr;  // process-wide: the game registers it before any engine boots
}  // namespace

GLEANER_REGISTER(AudioSource) {
    GLEANER_PUBLIC(volume);
}

void AudioSource::PlayOneShot(const std::string& clipPath, float volumeScale) {
    if (!Enabled() || !Object().ActiveInHierarchy()) return;
    if (auto* audio = engine::AudioService::Current()) audio->Play(clipPath, volume * volumeScale);
}

// Hands back the switch it replaces, so a caller can restore it.
SoundSwitch SetSoundSwitch(SoundSwitch isOn) { return std::exchange(gSoundSwitch, isOn); }

// Sound counts as on until a switch is set.
bool SoundSwitchOn() { return !gSoundSwitch || gSoundSwitch(); }

}  // namespace platform
