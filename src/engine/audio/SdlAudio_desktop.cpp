/*
 * Feeds an SDL audio device from a Mixer. Play adds a voice under the device lock, and SDL calls
 * Callback on its audio thread with that lock held to pull the next frames. OpenSdlAudio starts
 * the subsystem, opens the device and then unpauses it, in that order.
 */
#include "engine/audio/SdlAudio.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

#include "platform/log.h"

namespace engine {
namespace {

class SdlAudio final : public AudioOutput {
public:
    SdlAudio(int rate, int channels) : mixer_(rate, channels) {}
    // Closing the device ends the callbacks before mixer_ is destroyed. The quit balances the
    // SDL_InitSubSystem in OpenSdlAudio, so construct this only after that call succeeds.
    ~SdlAudio() override {
        if (device_) SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    /// Opens the device in the mixer's format (SDL converts to the hardware's own).
    bool Open() {
        SDL_AudioSpec want{};
        want.freq = mixer_.Rate();
        // Native-endian floats, because Callback treats the stream as a float array.
        want.format = AUDIO_F32SYS;
        want.channels = static_cast<Uint8>(mixer_.Channels());
        // Frames per callback: 1024 at 48000 is about 21 ms.
        want.samples = 1024;
        want.callback = &SdlAudio::Callback;
        want.userdata = this;
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        return device_ != 0;
    }
    int Rate() const override { return mixer_.Rate(); }
    int Channels() const override { return mixer_.Channels(); }
    void Play(std::shared_ptr<const Clip> clip, float volume) override {
        SDL_LockAudioDevice(device_);
        mixer_.Play(std::move(clip), volume);
        SDL_UnlockAudioDevice(device_);
    }
    // SDL opens devices paused; no callback runs until this.
    void Start() { SDL_PauseAudioDevice(device_, 0); }

    static void Callback(void* self, Uint8* stream, int bytes) {
        auto* a = static_cast<SdlAudio*>(self);
        // Bytes to frames: 8192 bytes are 2048 floats, or 1024 stereo frames.
        a->mixer_.Mix(reinterpret_cast<float*>(stream),
                      static_cast<std::size_t>(bytes) / sizeof(float) / static_cast<std::size_t>(a->Channels()));
    }

private:
    SDL_AudioDeviceID device_ = 0;
    Mixer mixer_;  // touched by the callback thread; guarded by SDL's device lock
};

// Trying a sound system that is not there makes ALSA print errors of its own; look first.
bool SoundSystemLikely() {
    // An explicitly chosen driver may need none of the paths below.
    if (std::getenv("SDL_AUDIODRIVER")) return true;
    std::error_code ec;
    if (std::filesystem::exists("/dev/snd", ec)) return true;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR")) {
        std::filesystem::path r(run);
        return std::filesystem::exists(r / "pulse" / "native", ec) || std::filesystem::exists(r / "pipewire-0", ec);
    }
    return false;
}

}  // namespace

std::unique_ptr<AudioOutput> OpenSdlAudio() {
    if (!SoundSystemLikely()) {
        platform::Log("sound: no sound device; playing silent");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        platform::Log(std::string("sound: ") + SDL_GetError() + "; playing silent");
        return nullptr;
    }
    auto output = std::make_unique<SdlAudio>(48000, 2);
    // On failure the destructor of `output` also shuts the subsystem down again.
    if (!output->Open()) {
        platform::Log(std::string("sound: ") + SDL_GetError() + "; playing silent");
        return nullptr;
    }
    output->Start();
    return output;
}

}  // namespace engine
