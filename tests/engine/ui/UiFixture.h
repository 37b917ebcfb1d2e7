#pragma once
// A booted engine over an empty scene with a 1000 x 2000 screen and a canvas at the origin,
// for the interface tests: widgets are made in code, the pointer is driven as a front end
// drives it, and frames run one by one.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/ui/UiSystem.h"
#include "platform/ui.h"
#include "support/TestEngine.h"

namespace uitest {

class UiFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 1000, kHeight = 2000;

    void SetUp() override {
        testkit::TestEngine::Setup setup;
        setup.width = kWidth;
        setup.height = kHeight;
        ASSERT_TRUE(test_.Boot("PlayBench", setup));
        canvas = platform::CreateObject("Canvas");
        canvas->AddComponent<platform::Canvas>();
    }

    /// A child of `parent` with a rectangle layout: anchors, pivot, anchored position and size.
    platform::RectLayout* Rect(const std::string& name, platform::GameObject* parent, platform::Vec3 anchorMin,
                               platform::Vec3 anchorMax, platform::Vec3 pivot, platform::Vec3 position,
                               platform::Vec3 size) {
        platform::GameObject* o = platform::CreateObject(name, parent);
        auto* l = o->AddComponent<platform::RectLayout>();
        l->SetAnchors(anchorMin, anchorMax);
        l->SetPivot(pivot);
        l->SetSize(size);
        l->SetAnchoredPosition(position);
        return l;
    }
    /// A centred rectangle of `size` at `position` from the parent's centre.
    platform::RectLayout* Box(const std::string& name, platform::GameObject* parent, platform::Vec3 position,
                              platform::Vec3 size) {
        return Rect(name, parent, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, position, size);
    }
    /// A centred button with an image; its presses are counted in `presses[name]`.
    platform::Button* MakeButton(const std::string& name, platform::GameObject* parent, platform::Vec3 position,
                                 platform::Vec3 size = {200, 100, 0}) {
        platform::GameObject* o = &Box(name, parent, position, size)->Object();
        o->AddComponent<platform::Image>();
        auto* b = o->AddComponent<platform::Button>();
        b->AddListener([this, name] { presses.push_back(name); });
        return b;
    }

    void Frames(int count, float dt = 1.0f / 60.0f) { test_.Frames(count, dt); }
    /// Pressed on one frame at `from`, released on the next at `to`.
    void Tap(platform::Vec3 from, platform::Vec3 to) {
        engine->input().PointerDown(0, from.x, from.y);
        Frames(1);
        engine->input().PointerUp(0, to.x, to.y);
        Frames(1);
    }
    void Tap(platform::Vec3 at) { Tap(at, at); }
    engine::UiSystem& Ui() { return *engine->GetService<engine::UiSystem>(); }
    std::vector<std::string> Errors() const { return test_.Errors(); }

    testkit::TestEngine test_{"gleaner-ui"};
    std::unique_ptr<engine::Engine>& engine = test_.engine;
    platform::GameObject* canvas = nullptr;
    std::vector<std::string> presses;
};

}  // namespace uitest
