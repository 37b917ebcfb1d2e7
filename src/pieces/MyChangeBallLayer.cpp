/*
 * Sorts objects entering the trigger by the first letter of their name: 'S' lowers the card count,
 * 'B' loses the level. Both become TickObj, which OnFrame then pulls toward the player.
 */
#include "pieces/MyChangeBallLayer.h"

#include <algorithm>

#include "levels/MakeCube.h"
#include "platform/app.h"
#include "platform/physics.h"

GLEANER_REGISTER(MyChangeBallLayer) {
    GLEANER_PUBLIC(LayerOnExit);
    GLEANER_PRIVATE(MastPlayerObj, TickObj);
}

void MyChangeBallLayer::OnFirstFrame() {
    auto* player = platform::Find("MastForward/MastPlayerObj");
    MastPlayerObj = player ? player->Ref() : platform::ObjectRef{};
}

void MyChangeBallLayer::OnFrame() {
    auto* piece = TickObj.Get();
    auto* player = MastPlayerObj.Get();
    if (!piece || !player) return;
    platform::Vec3 p = player->Position();
    platform::Vec3 q = piece->Position();
    // A fast pull that lands at once at any frame rate, just under the collector.
    float t = std::clamp(platform::DeltaTime() * 90.5f, 0.0f, 1.0f);
    // At 60 frames a second the factor is about 1.51, clamped to 1, a full step; at 120 it is
    // about 0.75.
    piece->SetPosition(q + (platform::Vec3{p.x, p.y - 1.5f, p.z} - q) * t);
}

void MyChangeBallLayer::OnTriggerEnter(platform::Collider& other) {
    platform::GameObject& x = other.Object();
    const std::string& name = x.Name();
    if (name == "FinishTrigger") {
        MakeCube::FinalFlag = MakeCube::kFinalWon;
        return;
    }
    if (name.empty() || (name[0] != 'B' && name[0] != 'S')) return;
    TickObj = x.Ref();
    // The delay leaves OnFrame 0.2 seconds to pull the piece before it goes.
    platform::Destroy(&x, 0.2f);
    if (name[0] == 'S') --MakeCube::CardAmount;
    if (name[0] == 'B') MakeCube::FinalFlag = MakeCube::kFinalLost;
    // Comes last because `name` may refer to the object's own string; "Dead" starts with neither
    // letter, so another entry is ignored.
    x.SetName("Dead");
}

void MyChangeBallLayer::OnTriggerExit(platform::Collider& other) {
    if (other.Object().Tag() == "Player") other.Object().SetLayer(LayerOnExit);
}
