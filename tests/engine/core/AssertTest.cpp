// Programmer errors that would be undefined behaviour stop the program with the file, line and
// condition, in the builds that carry asserts (dev, ci).

#include <gtest/gtest.h>

#include <functional>

#include "engine/EngineFixture.h"
#include "platform/app.h"
#include "platform/scene.h"

namespace coretest {
namespace {

#if defined(GLEANER_ASSERTS)
// The tests read this constant instead of being left out by the preprocessor, so they compile in
// every build and show up as skipped where asserts are absent.
constexpr bool kAsserts = true;
#else
constexpr bool kAsserts = false;
#endif

TEST(Asserts, CallsWithoutABootedEngineStop) {
    if (!kAsserts) GTEST_SKIP() << "asserts are compiled out in this build";
    // An engine still current from another test would let the calls below succeed, so the test
    // ends here if there is one.
    ASSERT_EQ(engine::Engine::Current(), nullptr);
    struct Case {
        const char* what;
        std::function<void()> call;
        // Matched as a regular expression, which is why the parentheses in the cases are escaped.
        const char* message;
    };
    const Case cases[] = {
        {"scene", [] { platform::CreateObject("Lost"); }, "GLEANER_ASSERT\\(world != nullptr\\) failed"},
        {"application", [] { platform::SetTimeScale(1); }, "GLEANER_ASSERT\\(engine != nullptr\\) failed"},
    };
    // Each call dies in a child process, so the loop goes on to the next case.
    for (const Case& c : cases) EXPECT_DEATH(c.call(), c.message) << c.what;
}

class AssertsInWorld : public EngineFixture {};

TEST_F(AssertsInWorld, AHookWithoutAListStops) {
    if (!kAsserts) GTEST_SKIP() << "asserts are compiled out in this build";
    Boot("CoreHooks");
    // The create hook has no list to walk, so its lookup yields a negative index and the assert
    // fires.
    EXPECT_DEATH(engine->world().RunHook(platform::kHookCreate), "index >= 0");
}

TEST_F(AssertsInWorld, RemovingWhileTheHooksAreWalkedStops) {
    if (!kAsserts) GTEST_SKIP() << "asserts are compiled out in this build";
    Boot("CoreHooks");
    // The reaction runs from inside the frame hook, while the walk over the behaviours is still
    // under way; clearing the world there would pull the list from under it.
    RecorderAt("A")->react = [this](CoreRecorder&, std::string_view hook) {
        if (hook == "frame") engine->world().ClearForLoad();
    };
    EXPECT_DEATH(Frames(1), "walkingHooks_ == 0");
}

}  // namespace
}  // namespace coretest
