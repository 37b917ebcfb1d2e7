#pragma once
// Sound for every front end: clips read once per run, plays counted (headless runs and tests
// read the counts), and handed to an output when the front end has one.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/Mixer.h"
#include "engine/core/Service.h"

namespace engine {

class Engine;

/// Where plays go on a front end with sound (the desktop's SDL2 device).
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual int Rate() const = 0;
    virtual int Channels() const = 0;
    /// Starts a clip already in the output's format; safe to call from the main thread.
    virtual void Play(std::shared_ptr<const Clip> clip, float volume) = 0;
};

class AudioService : public Service {
public:
    explicit AudioService(Engine& engine) : engine_(engine) {}
    /// The sound service of the current engine, or nullptr.
    static AudioService* Current();

    /// Plays the clip at resource path `path` once at `volume`; counted even when silent.
    void Play(std::string_view path, float volume);
    /// Sends later plays to `output` (nullptr: silent).
    void SetOutput(std::unique_ptr<AudioOutput> output);
    bool HasOutput() const { return output_ != nullptr; }

    /// Plays since the engine started, of every clip or of the clip at `path`.
    int PlayCount() const { return total_; }
    int PlayCount(std::string_view path) const;
    /// Plays since the engine started of the clips whose paths begin with `prefix`.
    int PlayCountStartingWith(std::string_view prefix) const;

private:
    std::shared_ptr<const Clip> Load(std::string_view path);
    Engine& engine_;
    std::unique_ptr<AudioOutput> output_;
    std::map<std::string, std::shared_ptr<const Clip>, std::less<>> clips_;  // none: missing or bad
    std::map<std::string, int, std::less<>> counts_;
    int total_ = 0;
};

}  // namespace engine
