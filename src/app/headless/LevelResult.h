#pragma once
// How a level of the play scene ended, as the autoplay and a replay tell it: read from the
// game's registered fields, so the headless runs and the browser's replay check say the same.

#include <string>

#include "engine/core/Registry.h"
#include "platform/scene.h"

namespace app {

struct LevelResult {
    bool won = false;
    int stars = 0, taken = 0, total = 0;
    float seconds = 0;
    std::string note;  ///< why the level was not played, if it was not
};

/// Whether the play scene's end dialog (won or lost) is open.
bool LevelEndShown();
/// The result the play scene shows.
LevelResult ReadLevelResult();
/// The one line that tells a level's result: difficulty, level number as shown, how it ended.
std::string OutcomeLine(int difficulty, int level, const LevelResult& r);

/// A registered shared int of the game (0 when there is none).
int StaticInt(const char* cls, const char* field);
/// A registered field of the first behaviour of class `cls` (T{} when there is none).
template <class T>
T Field(const char* cls, const char* name) {
    platform::Component* c = platform::FindComponentOfType(cls);
    const platform::ClassInfo* info = c ? platform::FindClass(c->TypeName()) : nullptr;
    const platform::FieldInfo* f = info ? info->Field(name) : nullptr;
    platform::Value v = f ? f->get(*c) : platform::Value{};
    auto* t = std::get_if<T>(&v);
    return t ? *t : T{};
}

}  // namespace app
