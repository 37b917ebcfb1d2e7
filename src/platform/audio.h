#pragma once
// Sound as the game reaches it: an audio source on an object plays one-shot clips
// ("Sounds/Completed" is assets/Sounds/Completed.wav) that may overlap.

#include <string>

#include "platform/scene.h"

namespace platform {

/// A sound source on an object.
class AudioSource : public Component {
    GLEANER_CLASS(AudioSource);
    /// Loudness of everything this source plays, 0 to 1.
    float volume = 1.0f;

    /// Plays the clip at resource path `clipPath` once at `volume` times `volumeScale`;
    /// a disabled source or inactive object plays nothing.
    void PlayOneShot(const std::string& clipPath, float volumeScale = 1.0f);
};

}  // namespace platform
