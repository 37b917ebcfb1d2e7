#include "app/headless/AutoplayRun.h"

#include <array>
#include <cstdio>

#include "app/headless/AutoplayBot.h"
#include "engine/app/Engine.h"
#include "engine/core/Registry.h"

namespace app {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

int StaticInt(const char* cls, const char* field) {
    const platform::StaticInfo* s = engine::Registry::Instance().FindStatic(cls, field);
    platform::Value v = s ? s->get() : platform::Value{};
    auto* i = std::get_if<int>(&v);
    return i ? *i : 0;
}

void SetStaticInt(const char* cls, const char* field, int value) {
    if (const platform::StaticInfo* s = engine::Registry::Instance().FindStatic(cls, field)) s->set(value);
}

template <class T>
T Field(const platform::Component& c, const char* name) {
    const platform::FieldInfo* f = platform::FindClass(c.TypeName())->Field(name);
    platform::Value v = f ? f->get(c) : platform::Value{};
    auto* t = std::get_if<T>(&v);
    return t ? *t : T{};
}

struct Result {
    bool won = false;
    int stars = 0, taken = 0, total = 0;
    float seconds = 0;
};

Result PlayLevel(const AutoplayOptions& o, int index) {
    engine::EngineConfig config;
    config.dataDir = o.dataDir;
    engine::Engine game(config);
    Result r;
    if (!game.Boot("MainGameD")) return r;
    // As the level grid leaves it: the chosen difficulty and level, read by the play scene's first frame.
    SetStaticInt("MenuScript", "SelDiff", o.difficulty);
    SetStaticInt("MenuScript", "SelLevel", index);
    AutoplayBot bot;
    for (float t = 0; t < o.maxSeconds; t += kFrame) {
        bot.BeforeFrame(game, kFrame);
        game.RunFrame(kFrame);
        int over = StaticInt("PlayScript", "GameOverType");
        if (over == 2 || over == 10) break;
    }
    r.total = StaticInt("MakeCube", "CardDefAmount");
    r.taken = r.total - StaticInt("MakeCube", "CardAmount");
    r.won = StaticInt("PlayScript", "GameOverType") == 2;
    if (auto* play = platform::FindComponentOfType("PlayScript")) {
        r.stars = r.won ? Field<int>(*play, "StarCount") : 0;
        r.seconds = Field<float>(*play, "CurrentRunTime");
    }
    return r;
}

}  // namespace

int RunAutoplay(const AutoplayOptions& o) {
    int won = 0, played = 0;
    std::array<int, 4> stars{};
    double seconds = 0;
    for (int level = o.first; level <= o.last; ++level) {
        Result r = PlayLevel(o, level - 1);
        ++played;
        if (r.won) ++won;
        ++stars[static_cast<std::size_t>(r.stars)];
        seconds += r.seconds;
        std::printf("autoplay level %d-%d: %s, stars %d, taken %d/%d, game seconds %.1f\n", o.difficulty, level,
                    r.won ? "won" : "lost", r.stars, r.taken, r.total, r.seconds);
    }
    std::printf("autoplay summary: won %d/%d, stars 3:%d 2:%d 1:%d 0:%d, game seconds %.1f\n", won, played, stars[3],
                stars[2], stars[1], stars[0], seconds);
    return won == played ? 0 : 1;
}

}  // namespace app
