#pragma once
// A behaviour of the engine's own for its sound test scene: plays a clip on its object's audio
// source when called, so that a scenario can count what was played.

#include <string>

#include "platform/scene.h"

namespace engine {

class AudioProbe : public platform::Behaviour {
    GLEANER_CLASS(AudioProbe);

    /// Clip resource path played by Play.
    std::string Clip;
    /// Volume scale of each play.
    float Scale = 1.0f;

    /// Plays Clip `times` times (at least once) on the object's audio source.
    void Play(int times);
    /// Switches the object's audio source on (1) or off (0).
    void EnableSource(int on);
};

}  // namespace engine
