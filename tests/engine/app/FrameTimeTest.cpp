// Frame time, fixed steps and time scale.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/EngineFixture.h"
#include "platform/app.h"

namespace coretest {
namespace {

class FrameTime : public EngineFixture {
protected:
    // Fixed steps the recorder on A saw in the frames run since the last call.
    int Steps() {
        auto ev = TakeEvents();
        return static_cast<int>(std::count(ev.begin(), ev.end(), "A:step"));
    }
};

TEST_F(FrameTime, AStallRunsAtMostEightFixedStepsAndIsNotClamped) {
    Boot("CoreHooks");
    Frames(1, 0.02f);
    EXPECT_EQ(Steps(), 1);
    Frames(1, 1.0f);
    EXPECT_EQ(Steps(), 8);
    EXPECT_FLOAT_EQ(platform::DeltaTime(), 1.0f) << "one long frame still ends a wait";
    // The backlog is dropped, not caught up over the next frames.
    Frames(1, 0.02f);
    EXPECT_EQ(Steps(), 1);
    Frames(50, 0.02f);
    EXPECT_EQ(Steps(), 50);
}

TEST_F(FrameTime, AfterAStallOfAnyLengthTheNextFrameStepsOnce) {
    for (float stall : {0.2f, 0.35f, 0.5f, 1.0f / 3, 2.0f, 3.7f, 60.0f}) {
        SCOPED_TRACE(stall);
        Boot("CoreHooks");
        Frames(1, stall);
        EXPECT_EQ(Steps(), 8);
        Frames(1, 0.02f);
        EXPECT_EQ(Steps(), 1);
    }
}

TEST_F(FrameTime, SixtyFramesASecondMakeFiftySteps) {
    Boot("CoreHooks");
    TakeEvents();
    Frames(60);
    EXPECT_EQ(Steps(), 50);
    EXPECT_NEAR(platform::TimeSinceStart(), 1.0f, 1e-4f);
}

TEST_F(FrameTime, TimeScaleScalesFrameTimeAndSteps) {
    Boot("CoreHooks");
    platform::SetTimeScale(0.5f);
    Frames(1, 0.08f);
    EXPECT_FLOAT_EQ(platform::DeltaTime(), 0.04f);
    EXPECT_EQ(Steps(), 2);
    platform::SetTimeScale(0);
    Frames(10, 0.1f);
    EXPECT_EQ(platform::DeltaTime(), 0.0f);
    EXPECT_EQ(Steps(), 0);
    EXPECT_NEAR(platform::TimeSinceStart(), 0.04f, 1e-6f);
    platform::SetTimeScale(-2);
    EXPECT_EQ(platform::TimeScale(), 0.0f);
}

}  // namespace
}  // namespace coretest
