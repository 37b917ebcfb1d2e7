/*
 * Creates the two banners on request and moves those that exist in OnFrame. Each create call
 * stores a reference to its copy, which OnFrame then reads. The record banner is timed by
 * NewRecordCurrentTime and destroys itself at the end, while the game-over banner stays until
 * DestroyGameOver is called.
 */
#include "presentation/TextProc.h"

#include "platform/app.h"
#include "platform/log.h"

GLEANER_REGISTER(TextProc) {
    GLEANER_PUBLIC(NewRecordObj, NewRecordObjStartPosition, NewRecordObjEndPosition, NewRecordObjSpeed, GemaOverObj,
                   GemaOverObjStartPosition, GemaOverObjEndPosition, GemaOverObjSpeed);
    GLEANER_PRIVATE(childNewRecordObj, childGemaOverObj, NewRecordCurrentTime);
    c.Operation("CreateNewRecord", &TextProc::CreateNewRecordOp)
        .Operation("CreateGameOver", &TextProc::CreateGameOverOp)
        .Operation("DestroyGameOver", &TextProc::DestroyGameOverOp);
}

namespace {

// The banner's pose is kept in the TextProc object's space, so a banner under a canvas or a
// camera moves with it; its rotation is none.
platform::ObjectRef MakeBanner(const std::string& path, platform::GameObject& holder, const platform::Vec3& at) {
    platform::GameObject* banner = platform::Instantiate(path, holder.TransformPoint(at), holder.Rotation(), &holder);
    if (!banner) return {};
    // Instantiate was given a world point; this pins the local position to exactly the requested
    // value.
    banner->SetLocalPosition(at);
    return banner->Ref();
}

}  // namespace

void TextProc::OnFirstFrame() { NewRecordCurrentTime = 0; }

void TextProc::CreateNewRecord(const std::string&) {
    platform::Log("Create new record text!\n");
    childNewRecordObj = MakeBanner(NewRecordObj, Object(), NewRecordObjStartPosition);
}

void TextProc::CreateGameOver(const std::string&) {
    platform::Log("Create game over!\n");
    childGemaOverObj = MakeBanner(GemaOverObj, Object(), GemaOverObjStartPosition);
}

void TextProc::DestroyGameOver(const std::string&) {
    if (auto* banner = childGemaOverObj.Get()) platform::Destroy(banner);
}

void TextProc::OnFrame() {
    float dt = platform::DeltaTime();
    // The reference is not cleared after Destroy, so this test is what keeps OnFrame off a banner
    // that is already removed.
    if (platform::GameObject* banner = childNewRecordObj.Get(); banner && !banner->IsRemoved()) {
        // The clock advances only while a record banner exists, not from the start of the scene.
        NewRecordCurrentTime += dt;
        float t = NewRecordCurrentTime;
        // Up to 1 s the banner moves in, from 1 to 3 s it rests, from 3 to 5.5 s it moves back
        // out, and then it is destroyed. The 5.5 test must come before the 3 test, which would
        // also match.
        if (t < 1) {
            platform::Log("p1!\n");
            // Built for a banner coming down: from 5 above the end at a y speed of -10 it arrives
            // in 0.5 s. One that starts at or below the end height is put there at once.
            if (banner->LocalPosition().y > NewRecordObjEndPosition.y)
                banner->Translate({0, NewRecordObjSpeed.y * dt, 0}, platform::Space::Self);
            else
                banner->SetLocalPosition(NewRecordObjEndPosition);
        } else if (t > 5.5f) {
            platform::Log("p3!\n");
            platform::Destroy(banner);
        } else if (t > 3) {
            platform::Log("p2!\n");
            banner->Translate({0, -NewRecordObjSpeed.y * dt, 0}, platform::Space::Self);
        }
    }
    if (platform::GameObject* banner = childGemaOverObj.Get(); banner && !banner->IsRemoved()) {
        // Height alone decides arrival; the final placement also corrects x, however far it has
        // drifted.
        if (banner->LocalPosition().y > GemaOverObjEndPosition.y)
            banner->Translate({GemaOverObjSpeed.x * dt, GemaOverObjSpeed.y * dt, 0}, platform::Space::Self);
        else
            banner->SetLocalPosition(GemaOverObjEndPosition);
    }
}
