#include "engine/device/DeviceService.h"

#include <algorithm>

#include "engine/app/Engine.h"
#include "platform/app.h"

namespace engine {
namespace {
DeviceBackend& Backend() {
    static DeviceBackend backend;
    return backend;
}
// Device requests are few and late in the list: after sound, before nothing that needs them.
[[maybe_unused]] const bool gRegistered =
    RegisterService(900, [](Engine&) { return std::unique_ptr<Service>(std::make_unique<DeviceService>()); });
}  // namespace

bool SetDeviceBackend(DeviceBackend backend) {
    Backend() = std::move(backend);
    return true;
}

DeviceService::~DeviceService() {
    wanted_ = false;
    Apply();
}

void DeviceService::KeepScreenOn(bool on) {
    wanted_ = on;
    Apply();
}

void DeviceService::Vibrate(int milliseconds) {
    ++vibrations_;
    if (Backend().vibrate) Backend().vibrate(std::clamp(milliseconds, 1, 1000));
}

void DeviceService::Background(bool background) {
    background_ = background;
    Apply();
}

// A phone drops a wake lock when the page is hidden; asking again on the way back restores it.
void DeviceService::Apply() {
    const bool hold = wanted_ && !background_;
    if (hold == held_) return;
    held_ = hold;
    if (Backend().keepScreenOn) Backend().keepScreenOn(hold);
}

}  // namespace engine

namespace platform {
namespace {
engine::DeviceService* Device() {
    engine::Engine* engine = engine::Engine::Current();
    return engine ? engine->GetService<engine::DeviceService>() : nullptr;
}
}  // namespace

void KeepScreenOn(bool on) {
    if (auto* d = Device()) d->KeepScreenOn(on);
}

void Vibrate(int milliseconds) {
    if (auto* d = Device()) d->Vibrate(milliseconds);
}

}  // namespace platform
