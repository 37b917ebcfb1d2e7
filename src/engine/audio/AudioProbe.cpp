/*
 * Plays a component's clip through the audio source on its own object, or switches that source on
 * and off, through operations callable by name.
 */
#include "engine/audio/AudioProbe.h"

#include "platform/audio.h"
#include <algorithm>

#include "platform/log.h"

namespace engine {

GLEANER_REGISTER(AudioProbe) {
    c.Field("Clip", &AudioProbe::Clip, platform::Access::Public)
        .Field("Scale", &AudioProbe::Scale, platform::Access::Public)
        .Operation("Play", &AudioProbe::Play)
        .Operation("EnableSource", &AudioProbe::EnableSource);
}

void AudioProbe::Play(int times) {
    auto* source = Object().GetComponent<platform::AudioSource>();
    if (!source) {
        platform::Log("AudioProbe: no audio source on " + Object().Path());
        return;
    }
    // Zero or a negative count still plays once; 3 starts the clip three times within this call.
    for (int i = 0; i < std::max(1, times); ++i) source->PlayOneShot(Clip, Scale);
}

void AudioProbe::EnableSource(int on) {
    if (auto* source = Object().GetComponent<platform::AudioSource>()) source->SetEnabled(on != 0);
}

}  // namespace engine
