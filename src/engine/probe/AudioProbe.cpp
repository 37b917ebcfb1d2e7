/*
 * Looks up the audio source afresh on each call, so one added to or removed from the object
 * between calls is noticed.
 */
#include "engine/probe/AudioProbe.h"

#include "platform/audio.h"
#include <algorithm>

#include "platform/log.h"

namespace engine {

GLEANER_REGISTER(AudioProbe) {
    GLEANER_PUBLIC(Clip, Scale);
    GLEANER_OPERATIONS(Play, EnableSource);
}

void AudioProbe::Play(int times) {
    auto* source = Object().GetComponent<platform::AudioSource>();
    if (!source) {
        platform::Log("AudioProbe: no audio source on " + Object().Path());
        return;
    }
    // Zero or a negative count still plays once: times = -3 gives max(1, -3) = 1.
    for (int i = 0; i < std::max(1, times); ++i) source->PlayOneShot(Clip, Scale);
}

void AudioProbe::EnableSource(int on) {
    if (auto* source = Object().GetComponent<platform::AudioSource>()) source->SetEnabled(on != 0);
}

}  // namespace engine
