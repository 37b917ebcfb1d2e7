// The heads-up layout and text effects: the letter spacing's vertex offsets, the record and
// game-over banners, the level message and the layout for a screen's width.

#include <gtest/gtest.h>

#include "engine/core/PlatformAccess.h"
#include "play/TestWorld.h"
#include "platform/ui.h"
#include "presentation/PlayHintLevelMess.h"
#include "presentation/TextProc.h"
#include "presentation/TextSpacing.h"
#include "presentation/UI_Script.h"

namespace {

using platform::Vec3;

// The x offset the spacing gave each stream vertex of `text`.
std::vector<float> SpacingOffsets(const std::string& text, float spacing) {
    TestWorld w;
    w.Make("Canvas")->AddComponent<platform::Canvas>();
    platform::GameObject* o = w.Make("Canvas/Label");
    o->AddComponent<platform::RectLayout>()->SetSize({600, 200, 0});
    auto* label = o->AddComponent<platform::Text>();
    label->SetText(text);
    std::vector<platform::UiVertex> plain = engine::PlatformAccess::Mesh(*label).stream;
    o->AddComponent<TextSpacing>()->_textSpacing = spacing;
    engine::PlatformAccess::MarkForRebuild(*label);
    const platform::UiMesh& spaced = engine::PlatformAccess::Mesh(*label);
    EXPECT_EQ(spaced.stream.size(), plain.size());
    std::vector<float> out;
    for (std::size_t j = 0; j < plain.size(); ++j) {
        out.push_back(spaced.stream[j].position.x - plain[j].position.x);
        // What is drawn follows the stream: corners 0, 1, 2 and 4 of each six go to the quad.
        std::size_t corner = j % 6;
        if (corner == 3 || corner == 5) continue;
        std::size_t quad = j / 6 * 4 + (corner == 4 ? 3 : corner);
        EXPECT_EQ(spaced.quads[quad].position.x, spaced.stream[j].position.x) << "stream " << j;
    }
    return out;
}

std::vector<float> PerCharacter(std::initializer_list<float> offsets) {
    std::vector<float> out;
    for (float o : offsets) out.insert(out.end(), 6, o);
    return out;
}

TEST(TextSpacing, EachCharacterOfALineMovesOneSpacingMoreThanTheLast) {
    struct Case { const char* text; float spacing; std::vector<float> offsets; };
    for (const Case& c : {
             // Two lines of two: line 0 is "ab" and its break (0..17), line 1 "cd" (18..29).
             Case{"ab\ncd", 1, PerCharacter({0, 1, 2, 0, 1})},
             Case{"ab\ncd", 2.5f, PerCharacter({0, 2.5f, 5, 0, 2.5f})},
             Case{"abc", 4, PerCharacter({0, 4, 8})},
             Case{"x", 3, PerCharacter({0})},
             // An empty first line: its break stays, the next line starts afresh.
             Case{"\nab", 1, PerCharacter({0, 0, 1})},
         }) {
        SCOPED_TRACE(c.text);
        std::vector<float> got = SpacingOffsets(c.text, c.spacing);
        ASSERT_EQ(got.size(), c.offsets.size());
        for (std::size_t j = 0; j < got.size(); ++j) EXPECT_NEAR(got[j], c.offsets[j], 1e-4f) << "stream " << j;
    }
}

TEST(TextSpacing, WithoutATextItLogsAndLeavesTheMeshAlone) {
    TestWorld w;
    auto* spacing = w.Make("NoText")->AddComponent<TextSpacing>();
    platform::UiMesh mesh;
    mesh.stream.resize(12);
    mesh.quads.resize(8);
    spacing->ModifyMesh(mesh);
    for (const auto& v : mesh.stream) EXPECT_EQ(v.position.x, 0);
    bool logged = false;
    for (const auto& line : w.Engine().log().Lines()) logged |= line.error && line.text == "Missing Text component";
    EXPECT_TRUE(logged);
}

constexpr float kDt = 1.0f / 60.0f;

struct Banners {
    TestWorld w;
    TextProc* proc;
    Banners() {
        w.Engine().resources().OverrideText("Banner/Record", R"({"name": "Record"})");
        w.Engine().resources().OverrideText("Banner/Over", R"({"name": "Over"})");
        proc = w.Make("Holder")->AddComponent<TextProc>();
        proc->NewRecordObj = "Banner/Record";
        proc->GemaOverObj = "Banner/Over";
        w.Frames(1);
    }
    platform::GameObject* Banner(const char* name) { return w.At(std::string("Holder/") + name + "(Clone)"); }
};

TEST(TextProc, TheRecordBannerMovesForASecondHoldsThenLeavesAndGoes) {
    struct Case { float speedY; float startY; float endY; float yAtOne; };
    // Created above its end and climbing (speed up), it goes on climbing for its first second;
    // with speed down it descends and is put exactly on the end the first frame it is not above it.
    for (Case c : {Case{10, 5, 0, 5 + 10 * 60 * kDt}, Case{-10, 5, 0, 0}, Case{-10, -2, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speedY << " from " << c.startY);
        Banners b;
        b.proc->NewRecordObjSpeed = {0, c.speedY, 0};
        b.proc->NewRecordObjStartPosition = {1, c.startY, -8};
        b.proc->NewRecordObjEndPosition = {2, c.endY, -8};
        b.proc->CreateNewRecord("ignored");
        platform::GameObject* banner = b.Banner("Record");
        ASSERT_NE(banner, nullptr);
        platform::ObjectRef ref = banner->Ref();
        b.w.Frames(60);
        EXPECT_NEAR(banner->LocalPosition().y, c.yAtOne, 0.2f);
        if (c.speedY < 0) {
            EXPECT_EQ(banner->LocalPosition(), (Vec3{2, c.endY, -8}));
        }
        float held = banner->LocalPosition().y;
        b.w.Frames(110);  // to 2.8 s: it stays
        EXPECT_EQ(banner->LocalPosition().y, held);
        b.w.Frames(60);  // to 3.83 s: it has moved the other way for 0.83 s
        EXPECT_NEAR(banner->LocalPosition().y, held - c.speedY * 50 * kDt, 0.2f);
        b.w.Frames(110);  // past 5.5 s
        EXPECT_FALSE(ref) << "destroyed";
    }
}

TEST(TextProc, ASecondRecordBannerFindsTheTimeUsedUpAndGoesAtOnce) {
    Banners b;
    b.proc->CreateNewRecord("");
    b.w.Frames(60 * 6);
    b.proc->CreateNewRecord("");
    platform::ObjectRef second = b.Banner("Record")->Ref();
    b.w.Frames(2);
    EXPECT_FALSE(second);
}

TEST(TextProc, TheGameOverBannerStopsAtItsEndHeightAndGoesOnlyWhenDestroyed) {
    Banners b;
    b.proc->GemaOverObjStartPosition = {0, 6, 0};
    b.proc->GemaOverObjEndPosition = {3, 1, 0};
    b.proc->GemaOverObjSpeed = {2, -10, 0};
    b.proc->DestroyGameOver("");  // none yet: nothing happens
    b.proc->CreateGameOver("");
    platform::GameObject* banner = b.Banner("Over");
    ASSERT_NE(banner, nullptr);
    platform::ObjectRef ref = banner->Ref();
    b.w.Frames(15);
    EXPECT_NEAR(banner->LocalPosition().x, 2 * 15 * kDt, 1e-3f) << "moves on x and y while above the end";
    b.w.Frames(60);
    EXPECT_EQ(banner->LocalPosition(), (Vec3{3, 1, 0}));
    b.w.Frames(120);
    EXPECT_TRUE(ref);
    b.proc->DestroyGameOver("");
    b.w.Frames(1);
    EXPECT_FALSE(ref);
}

TEST(PlayHintLevelMess, DropsFiveUnitsRestsAndRisesBack) {
    TestWorld w;
    platform::GameObject* holder = w.Make("Hint");
    w.Make("Hint/LevelMess")->AddComponent<platform::Text3D>();
    holder->AddComponent<PlayHintLevelMess>();
    w.Frames(5);
    EXPECT_EQ(holder->LocalPosition(), (Vec3{0, 0, 0})) << "nothing until the flag is raised";
    PlayHintLevelMess::String = "Level 7";
    PlayHintLevelMess::StartFlag = true;
    w.Frames(1);
    EXPECT_FALSE(PlayHintLevelMess::StartFlag);
    EXPECT_EQ(w.At("Hint/LevelMess")->GetComponent<platform::Text3D>()->GetText(), "Level 7");
    EXPECT_EQ(holder->LocalPosition(), (Vec3{-100, -92, 210}));
    w.Frames(60);  // 4.5 a second: down 4.5 of the 5
    EXPECT_NEAR(holder->LocalPosition().y, -92 - 4.5f * 60 * kDt, 1e-3f);
    w.Frames(45);  // at the bottom, resting until 1.75 s
    EXPECT_NEAR(holder->LocalPosition().y, -97, 1e-4f);
    w.Frames(60);  // 7 a second back up: there after about 0.7 s
    EXPECT_NEAR(holder->LocalPosition().y, -92, 1e-4f);
}

TEST(UI_Script, LaysOutTheDisplayForTheScreenWidth) {
    struct Case { int w, h; float s; int font; };
    for (Case c : {Case{1080, 1920, 1, 44}, Case{720, 1280, 720.0f / 1080, 29}}) {
        SCOPED_TRACE(c.w);
        TestWorld w(c.w, c.h);
        for (const char* name : {"TitleImage", "ProgressBarBack", "ProgressBar"})
            w.Make(std::string("Canvas/") + name)->AddComponent<platform::RectLayout>();
        for (const char* name : {"TextLevel", "TextTiles", "TextTime", "TextBest"})
            w.Make(std::string("Canvas/") + name)->AddComponent<platform::Text>();
        w.Make("Hud")->AddComponent<UI_Script>();
        UI_Script::UiTextTilesStr = "3/9";
        UI_Script::ProgressBarVal = 0.5f;
        w.Frames(1);
        const float H = static_cast<float>(c.h);
        EXPECT_NEAR(w.At("Canvas/TitleImage")->Position().x, c.w / 2, 1e-3f);
        EXPECT_NEAR(w.At("Canvas/TitleImage")->Position().y, H - 145 * c.s * 0.5f, 1e-3f);
        EXPECT_NEAR(w.At("Canvas/ProgressBarBack")->Position().y, H - 135 * c.s, 1e-3f);
        EXPECT_NEAR(w.At("Canvas/ProgressBarBack")->GetComponent<platform::RectLayout>()->Size().x, 900 * c.s, 1e-3f);
        EXPECT_NEAR(w.At("Canvas/TextBest")->Position().x, 540 * c.s, 1e-3f);
        EXPECT_NEAR(w.At("Canvas/TextBest")->Position().y, H - 125 * c.s, 1e-3f);
        EXPECT_EQ(w.At("Canvas/TextTime")->GetComponent<platform::Text>()->FontSize(), c.font);
        // The shared texts were cleared on the first frame, then shown on the GUI pass.
        EXPECT_EQ(w.At("Canvas/TextTiles")->GetComponent<platform::Text>()->GetText(), "");
        UI_Script::UiTextTilesStr = "4/9";
        w.Frames(1);
        EXPECT_EQ(w.At("Canvas/TextTiles")->GetComponent<platform::Text>()->GetText(), "4/9");
        EXPECT_EQ(w.At("Canvas/ProgressBar")->LocalScale(), (Vec3{0.5f, 1, 1}));
    }
}

}  // namespace
