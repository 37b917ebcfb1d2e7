/*
 * Plays clips through OpenAL sources, with their samples uploaded as 16-bit PCM. Play finds or
 * makes the clip's buffer, takes a source that is not playing, attaches the buffer and starts it.
 * Open must succeed before Play, which OpenOpenAlAudio ensures by handing out only an opened
 * object.
 */
#include "engine/audio/OpenAlAudio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/log.h"

namespace engine {
namespace {

class OpenAlAudio final : public AudioOutput {
public:
    // Sources go first, since OpenAL refuses to delete a buffer still attached to one, and both go
    // while the context is current. The null checks cover an Open that failed halfway.
    ~OpenAlAudio() override {
        for (ALuint s : sources_) alDeleteSources(1, &s);
        for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer);
        if (context_) {
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context_);
        }
        if (device_) alcCloseDevice(device_);
    }
    bool Open() {
        device_ = alcOpenDevice(nullptr);
        if (!device_) return false;
        context_ = alcCreateContext(device_, nullptr);
        return context_ && alcMakeContextCurrent(context_);
    }
    int Rate() const override { return 44100; }
    int Channels() const override { return 1; }
    void Play(std::shared_ptr<const Clip> clip, float volume) override {
        if (!clip || clip->samples.empty()) return;
        ALuint buffer = BufferOf(clip);
        ALuint source = FreeSource();
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        // OpenAL rejects a negative gain.
        alSourcef(source, AL_GAIN, std::max(0.0f, volume));
        alSourcePlay(source);
    }

private:
    // Clips are few and live for the run (the sound service keeps them), so each gets one buffer.
    ALuint BufferOf(const std::shared_ptr<const Clip>& clip) {
        auto it = buffers_.find(clip.get());
        if (it != buffers_.end()) return it->second;
        std::vector<int16_t> pcm(clip->samples.size());
        std::transform(clip->samples.begin(), clip->samples.end(), pcm.begin(), [](float s) {
            // Scaling by 32767 keeps 1.0 within int16_t; 0.5 becomes 16383.5 and rounds to 16384.
            return static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        });
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        alBufferData(buffer, clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip->rate);
        // The map is keyed by address: holding the clip keeps a later one from reusing that
        // address and getting the wrong buffer.
        keep_.push_back(clip);
        buffers_.emplace(clip.get(), buffer);
        return buffer;
    }
    // Reuses a source that has finished or never started, so the pool grows only when all of them
    // are playing.
    ALuint FreeSource() {
        for (ALuint s : sources_) {
            ALint state = 0;
            alGetSourcei(s, AL_SOURCE_STATE, &state);
            if (state != AL_PLAYING) return s;
        }
        ALuint s = 0;
        alGenSources(1, &s);
        sources_.push_back(s);
        return s;
    }

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    std::vector<ALuint> sources_;
    std::map<const Clip*, ALuint> buffers_;
    std::vector<std::shared_ptr<const Clip>> keep_;
};

}  // namespace

std::unique_ptr<AudioOutput> OpenOpenAlAudio() {
    auto audio = std::make_unique<OpenAlAudio>();
    if (!audio->Open()) {
        platform::Log("no sound device: the game runs silent");
        return nullptr;
    }
    return audio;
}

}  // namespace engine
