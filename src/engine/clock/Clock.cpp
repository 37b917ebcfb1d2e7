#include "engine/clock/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "engine/app/Engine.h"
#include "platform/clock.h"

namespace engine {
namespace {
Random* gRandom = nullptr;
Random gFallback;
}  // namespace

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Our own mapping rather than std::uniform_int_distribution: the same seed gives the
    // same numbers on every standard library (the web build uses another one).
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(gen_() % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    double u = static_cast<double>(gen_()) / 4294967295.0;
    return static_cast<float>(minInclusive + (maxInclusive - minInclusive) * u);
}

Random* CurrentRandom() { return gRandom ? gRandom : &gFallback; }
void SetCurrentRandom(Random* random) { gRandom = random; }

}  // namespace engine

namespace platform {
namespace {
DateTime FromCalendar(const std::tm& t, int millisecond) {
    DateTime d;
    d.year = t.tm_year + 1900;
    d.month = t.tm_mon + 1;
    d.day = t.tm_mday;
    d.hour = t.tm_hour;
    d.minute = t.tm_min;
    d.second = t.tm_sec;
    d.millisecond = millisecond;
    return d;
}
}  // namespace

double DateTime::ToSeconds() const {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // Treated as UTC: only differences between two local date-times matter here.
    return static_cast<double>(timegm(&t)) + millisecond / 1000.0;
}

DateTime DateTime::Plus(double seconds) const {
    // Round to whole milliseconds first, so that a fraction rounding up carries into the seconds.
    long long totalMs = std::llround((ToSeconds() + seconds) * 1000.0);
    long long wholeSeconds = totalMs >= 0 ? totalMs / 1000 : -((-totalMs + 999) / 1000);
    std::time_t whole = static_cast<std::time_t>(wholeSeconds);
    std::tm t{};
    gmtime_r(&whole, &t);
    return FromCalendar(t, static_cast<int>(totalMs - wholeSeconds * 1000));
}

DateTime Now() {
    if (auto* e = engine::Engine::Current())
        if (auto set = e->LocalTime()) return *set;
    auto now = std::chrono::system_clock::now();
    std::time_t secs = std::chrono::system_clock::to_time_t(now);
    std::tm t{};
    localtime_r(&secs, &t);
    return FromCalendar(t, static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000));
}

double SecondsBetween(const DateTime& from, const DateTime& to) { return to.ToSeconds() - from.ToSeconds(); }

int RandomRange(int minInclusive, int maxExclusive) {
    return engine::CurrentRandom()->Range(minInclusive, maxExclusive);
}
float RandomRange(float minInclusive, float maxInclusive) {
    return engine::CurrentRandom()->Range(minInclusive, maxInclusive);
}

}  // namespace platform
