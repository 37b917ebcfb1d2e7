#include "platform/audio.h"

#include "engine/audio/AudioService.h"

namespace platform {

GLEANER_REGISTER(AudioSource) {
    GLEANER_PUBLIC(volume);
}

void AudioSource::PlayOneShot(const std::string& clipPath, float volumeScale) {
    if (!Enabled() || !Object().ActiveInHierarchy()) return;
    if (auto* audio = engine::AudioService::Current()) audio->Play(clipPath, volume * volumeScale);
}

}  // namespace platform
