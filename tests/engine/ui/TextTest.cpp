// Text layout from the font atlas, and the vertex hook that hands a text's mesh to a behaviour.

#include <cmath>

#include "engine/core/PlatformAccess.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/UiFixture.h"
#include "platform/gui.h"
#include "platform/log.h"

namespace uitest {

/// Records the mesh it is handed and moves every vertex of the stream's second character right
/// by 7 pixels, writing the moved corners into the quad list as a spacing effect does.
class TestMeshHook : public platform::MeshModifier {
    GLEANER_CLASS(TestMeshHook);
    int Calls = 0;
    std::vector<platform::UiVertex> Seen;

    void ModifyMesh(platform::UiMesh& mesh) override {
        ++Calls;
        Seen = mesh.stream;
        for (std::size_t j = 6; j < 12 && j < mesh.stream.size(); ++j) {
            mesh.stream[j].position.x += 7;
            std::size_t m = j % 6, q = j / 6 * 4;
            if (m <= 2) mesh.quads[q + m] = mesh.stream[j];
            else if (m == 4) mesh.quads[q + 3] = mesh.stream[j];
        }
    }
};
GLEANER_REGISTER(TestMeshHook) { c.Field("Calls", &TestMeshHook::Calls, platform::Access::Private); }

/// Notes in which hooks the GUI key events can be seen.
class TestGuiReader : public platform::Behaviour {
    GLEANER_CLASS(TestGuiReader);
    std::vector<std::string> Seen;
    void OnFrame() override {
        if (platform::GuiKeyDown(platform::Key::Escape)) Seen.push_back("frame");
    }
    void OnGui() override {
        for (auto& e : platform::GuiEvents())
            Seen.push_back(std::string(e.type == platform::GuiEventType::KeyDown ? "down " : "up ") +
                           std::to_string(static_cast<int>(e.key)));
    }
};
GLEANER_REGISTER(TestGuiReader) {}

namespace {
using platform::Vec3;

class TextTest : public UiFixture {
protected:
    platform::Text* MakeText(const std::string& text, Vec3 size = {400, 200, 0}) {
        auto* l = Box("Label", canvas, {}, size);
        auto* t = l->Object().AddComponent<platform::Text>();
        t->SetText(text);
        t->SetFontSize(40);
        return t;
    }
};

TEST_F(TextTest, TheAtlasIsBakedFromTheFontInTheAssets) {
    const auto& atlas = engine::FontAtlas::Get();
    ASSERT_TRUE(atlas.Loaded());
    ASSERT_EQ(atlas.Bitmap().size(), static_cast<std::size_t>(engine::FontAtlas::kSize * engine::FontAtlas::kSize));
    const engine::Glyph& a = atlas.Find('A');
    EXPECT_GT(a.width, 10);
    EXPECT_GT(a.advance, a.width * 0.5f);
    // The glyph's own pixels carry coverage.
    int covered = 0;
    for (int y = a.y0; y < a.y1; ++y)
        for (int x = a.x0; x < a.x1; ++x) covered += atlas.Bitmap()[static_cast<std::size_t>(y * engine::FontAtlas::kSize + x)] > 128;
    EXPECT_GT(covered, 20);
    EXPECT_TRUE(atlas.Has(0xE9));     // é
    // The font in the assets is cut down: the first and last character of every baked range
    // must have survived the cut.
    for (uint32_t c : {0x20u, 0x7Eu, 0xA0u, 0xFFu, 0x2013u, 0x2014u, 0x2018u, 0x201Fu, 0x2022u, 0x2026u, 0x20ACu})
        EXPECT_TRUE(atlas.Has(c)) << std::hex << c;
    EXPECT_FALSE(atlas.Has(0x4E2D));  // a CJK character: the font lacks it
    EXPECT_EQ(&atlas.Find(0x4E2D), &atlas.Find(0x1F600));  // both show the same box
    EXPECT_GT(atlas.Find(0x4E2D).width, 0);
}

TEST_F(TextTest, LayoutScalesWithTheFontSizeAndBreaksLines) {
    auto one = engine::LayoutText("Level", 20, platform::TextAnchor::UpperLeft, {}, {}, {});
    auto two = engine::LayoutText("Level", 40, platform::TextAnchor::UpperLeft, {}, {}, {});
    EXPECT_NEAR(two.size.x, one.size.x * 2, 1e-3f);
    EXPECT_NEAR(two.size.y, one.size.y * 2, 1e-3f);
    auto lines = engine::LayoutText("Level\n12", 40, platform::TextAnchor::UpperLeft, {}, {}, {});
    EXPECT_NEAR(lines.size.y, two.size.y * 2, 1e-3f);
    EXPECT_NEAR(lines.size.x, two.size.x, 1e-3f);
    EXPECT_EQ(lines.quads.size(), 8u * 4u);
    // "1" sits on the second line, below and at the left edge again.
    float firstL = lines.quads[0].position.x, firstOne = lines.quads[6 * 4].position.x;
    EXPECT_NEAR(firstOne - firstL, 0, 6);
    EXPECT_LT(lines.quads[6 * 4 + 1].position.y, lines.quads[0].position.y);  // its top below the first baseline
}

TEST_F(TextTest, AlignmentPlacesTheTextInsideItsRectangle) {
    const Vec3 rect{400, 200, 0};
    auto bounds = [&](platform::TextAnchor a, float& x0, float& x1, float& y0, float& y1) {
        auto l = engine::LayoutText("00:00", 40, a, rect, {0.5f, 0.5f, 0}, {});
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (auto& v : l.quads) {
            minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
            minY = std::min(minY, v.position.y), maxY = std::max(maxY, v.position.y);
        }
        x0 = minX, x1 = maxX, y0 = minY, y1 = maxY;
    };
    float x0, x1, y0, y1;
    bounds(platform::TextAnchor::UpperLeft, x0, x1, y0, y1);
    EXPECT_NEAR(x0, -200, 6);
    EXPECT_GT(y1, 100 - 15);
    EXPECT_LE(y1, 100 + 1e-3f);
    bounds(platform::TextAnchor::MiddleCenter, x0, x1, y0, y1);
    EXPECT_NEAR((x0 + x1) / 2, 0, 4);
    EXPECT_NEAR((y0 + y1) / 2, 0, 8);
    bounds(platform::TextAnchor::LowerRight, x0, x1, y0, y1);
    EXPECT_NEAR(x1, 200, 6);
    EXPECT_GE(y0, -100 - 1e-3f);
    EXPECT_LT(y0, -100 + 15);
}

TEST_F(TextTest, TheStreamOfTwoLinesHoldsSixVerticesPerCharacterInOrder) {
    auto* t = MakeText("ab\ncd");
    auto* hook = t->Object().AddComponent<TestMeshHook>();
    Frames(1);
    ASSERT_EQ(hook->Calls, 1);
    ASSERT_EQ(hook->Seen.size(), 30u);
    const auto& quads = engine::PlatformAccess::Mesh(*t).quads;
    ASSERT_EQ(quads.size(), 20u);
    // Two triangles per character: corners 0, 1, 2, 2, 3, 0 of its quad.
    const auto& s = hook->Seen;
    for (std::size_t c = 0; c < 5; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(s[c * 6 + 2].position, s[c * 6 + 3].position);
        EXPECT_EQ(s[c * 6 + 0].position, s[c * 6 + 5].position);
    }
    // The break is an empty quad after "b"; "c" starts the lower line at the left again.
    EXPECT_EQ(s[12].position, s[14].position);
    EXPECT_GT(s[12].position.x, s[6].position.x);
    EXPECT_LT(s[18].position.x, s[6].position.x);
    EXPECT_LT(s[18].position.y, s[0].position.y);
    EXPECT_GT(s[24].position.x, s[18].position.x);
}

TEST_F(TextTest, WhatTheHookWritesIsWhatIsDrawnAndItRunsOnlyWhenTheMeshChanges) {
    auto* t = MakeText("ab");
    auto* hook = t->Object().AddComponent<TestMeshHook>();
    Frames(1);
    float bBefore = hook->Seen[6].position.x;
    auto items = Ui().DrawList();
    ASSERT_EQ(items.size(), 1u);
    ASSERT_TRUE(items[0].text);
    // Drawn in screen pixels: the label's pivot is the screen's centre.
    EXPECT_NEAR(items[0].vertices[4].position.x, 500 + bBefore + 7, 1e-3f);
    EXPECT_NEAR(items[0].vertices[0].position.x, 500 + hook->Seen[0].position.x, 1e-3f);
    Frames(3);
    EXPECT_EQ(hook->Calls, 1);
    t->SetText("ab");  // the same text: nothing to rebuild
    Frames(1);
    EXPECT_EQ(hook->Calls, 1);
    t->SetColor({1, 0, 0, 1});
    Frames(1);
    EXPECT_EQ(hook->Calls, 2);
    t->Object().GetComponent<platform::RectLayout>()->SetSize({300, 100, 0});
    Frames(1);
    EXPECT_EQ(hook->Calls, 3);
    hook->SetEnabled(false);
    t->SetText("abc");
    Frames(1);
    EXPECT_EQ(hook->Calls, 3);
}

TEST_F(TextTest, CharactersTheFontLacksShowAsBoxesAndBrokenUtf8DoesNotStopTheText) {
    auto* t = MakeText("A\xe4\xb8\xad" "B\xff" "C");  // A, a CJK character, B, a stray byte, C
    const auto& quads = engine::PlatformAccess::Mesh(*t).quads;
    ASSERT_EQ(quads.size(), 5u * 4u);
    const auto& box = engine::FontAtlas::Get().Find(0x4E2D);
    float scale = 40 / engine::FontAtlas::kBakeEm;
    EXPECT_NEAR(quads[4 + 2].position.x - quads[4 + 0].position.x, box.width * scale, 1e-3f);
    EXPECT_GT(quads[3 * 4 + 2].position.x - quads[3 * 4 + 0].position.x, 5);  // the stray byte: a character too
    EXPECT_TRUE(Errors().empty());
}

TEST_F(TextTest, ThreeDimensionalTextIsCentredOnItsObjectInItsUnits) {
    auto* o = platform::CreateObject("LevelMess");
    auto* t = o->AddComponent<platform::Text3D>();
    t->SetText("Level 3");
    t->characterSize = 0.1f;
    auto quads = engine::PlatformAccess::Quads(*t);
    ASSERT_EQ(quads.size(), 7u * 4u);
    float minX = 1e9f, maxX = -1e9f;
    for (auto& v : quads) minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
    EXPECT_NEAR(minX + maxX, 0, 0.8f);
    auto wide = engine::LayoutText("Level 3", t->fontSize, platform::TextAnchor::MiddleCenter, {}, {0.5f, 0.5f, 0}, {});
    EXPECT_NEAR(maxX - minX, (wide.quads.back().position.x - wide.quads.front().position.x) * 0.1f, 1e-3f);
}

TEST_F(TextTest, TheGuiPassAloneSeesThisFramesKeyEvents) {
    auto* reader = platform::CreateObject("Grid")->AddComponent<TestGuiReader>();
    Frames(1);
    engine->input().KeyDown(platform::Key::Escape);
    Frames(1);
    engine->input().KeyUp(platform::Key::Escape);
    engine->input().KeyDown(platform::Key::Q);
    Frames(1);
    Frames(1);
    const std::string esc = std::to_string(static_cast<int>(platform::Key::Escape));
    const std::string q = std::to_string(static_cast<int>(platform::Key::Q));
    EXPECT_EQ(reader->Seen, (std::vector<std::string>{"down " + esc, "down " + q, "up " + esc}));
}

}  // namespace
}  // namespace uitest
