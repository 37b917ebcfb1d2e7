#pragma once
// Random numbers of the booted engine, from a seed so that runs repeat.

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    void Seed(uint32_t seed) { gen_.seed(seed); }
    int Range(int minInclusive, int maxExclusive);
    float Range(float minInclusive, float maxInclusive);

private:
    std::mt19937 gen_{12345};
};

Random* CurrentRandom();
void SetCurrentRandom(Random* random);

}  // namespace engine
