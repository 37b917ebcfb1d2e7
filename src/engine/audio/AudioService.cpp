/*
 * Plays sounds by path and counts the requests. Play raises the counts first, then has Load parse
 * the clip, convert it to the output's format and cache it, and passes the result to the output if
 * there is one. The counts therefore tell what was asked for, not what was heard.
 */
#include "engine/audio/AudioService.h"

#include "engine/app/Engine.h"
#include "platform/log.h"

namespace engine {
namespace {
[[maybe_unused]] const bool gRegistered = RegisterService(
    600, [](Engine& e) { return std::unique_ptr<Service>(std::make_unique<AudioService>(e)); });
}  // namespace

AudioService* AudioService::Current() {
    Engine* e = Engine::Current();
    return e ? e->GetService<AudioService>() : nullptr;
}

void AudioService::SetOutput(std::unique_ptr<AudioOutput> output) {
    output_ = std::move(output);
    clips_.clear();  // converted for the old output's format
}

std::shared_ptr<const Clip> AudioService::Load(std::string_view path) {
    auto it = clips_.find(path);
    if (it != clips_.end()) return it->second;
    // Stays null when the file is absent or cannot be parsed. The null is cached as well, so the
    // error is logged once per path until SetOutput clears the cache.
    std::shared_ptr<const Clip> clip;
    auto& store = engine_.resources();
    if (auto bytes = store.Read(path, ".wav", false)) {
        std::string error;
        if (auto parsed = ParseWav(*bytes, error)) {
            clip = std::make_shared<const Clip>(
                output_ ? ConvertClip(*parsed, output_->Rate(), output_->Channels()) : std::move(*parsed));
        } else {
            platform::LogError(store.FileName(path, ".wav") + ": " + error + "; not played");
        }
    } else {
        platform::LogError("missing sound clip: " + std::string(path));
    }
    return clips_.emplace(std::string(path), clip).first->second;
}

void AudioService::Play(std::string_view path, float volume) {
    ++total_;
    ++counts_[std::string(path)];
    auto clip = Load(path);
    if (clip && output_) output_->Play(std::move(clip), volume);
}

int AudioService::PlayCount(std::string_view path) const {
    auto it = counts_.find(path);
    return it == counts_.end() ? 0 : it->second;
}

int AudioService::PlayCountStartingWith(std::string_view prefix) const {
    int n = 0;
    // Keys sharing a prefix lie side by side in the sorted map, so the walk stops at the first
    // mismatch.
    for (auto it = counts_.lower_bound(prefix); it != counts_.end() && it->first.starts_with(prefix); ++it)
        n += it->second;
    return n;
}

}  // namespace engine
