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

/// The game's sound switch: true while the game's sounds may play.
using SoundSwitch = bool (*)();
/// Hands the engine the game's sound switch, asked before the engine's own sounds (button
/// clicks), so they fall silent exactly when the game's cues do; none set, they always sound.
/// Set once for the whole process; returns the switch it replaces.
SoundSwitch SetSoundSwitch(SoundSwitch isOn);
/// Whether the switch set by SetSoundSwitch is on (true when none is set).
bool SoundSwitchOn();

}  // namespace platform
