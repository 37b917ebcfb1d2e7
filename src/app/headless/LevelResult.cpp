/*
 * Looks the play scene's counters up by class and field name, gathers them into a LevelResult and
 * prints that as one line. ReadLevelResult does not check that the level is over: until
 * LevelEndShown is true, a running level reads as lost with 0 stars.
 */
#include "app/headless/LevelResult.h"

#include <cstdio>

#include "play/PlayScript.h"

namespace app {

int StaticInt(const char* cls, const char* field) {
    const platform::StaticInfo* s = engine::Registry::Instance().FindStatic(cls, field);
    platform::Value v = s ? s->get() : platform::Value{};
    // A static that holds something other than an int also gives 0, just like a missing one.
    auto* i = std::get_if<int>(&v);
    return i ? *i : 0;
}

bool LevelEndShown() {
    int over = StaticInt("PlayScript", "GameOverType");
    return over == PlayScript::kOverWonShown || over == PlayScript::kOverLostShown;
}

LevelResult ReadLevelResult() {
    LevelResult r;
    r.total = StaticInt("MakeCube", "CardDefAmount");
    // With CardDefAmount 30 and CardAmount 12, taken is 18.
    r.taken = r.total - StaticInt("MakeCube", "CardAmount");
    r.won = StaticInt("PlayScript", "GameOverType") == PlayScript::kOverWonShown;
    r.stars = r.won ? Field<int>("PlayScript", "StarCount") : 0;
    r.seconds = Field<float>("PlayScript", "CurrentRunTime");
    return r;
}

std::string OutcomeLine(int difficulty, int level, const LevelResult& r) {
    char line[256];
    // The result is cut at 255 characters, so a long note loses its tail. The temporary string
    // behind c_str() lives until this call has returned.
    std::snprintf(line, sizeof line, "autoplay level %d-%d: %s, stars %d, taken %d/%d, game seconds %.1f%s", difficulty,
                  level, r.won ? "won" : "lost", r.stars, r.taken, r.total, r.seconds,
                  r.note.empty() ? "" : (" (" + r.note + ")").c_str());
    return line;
}

}  // namespace app
