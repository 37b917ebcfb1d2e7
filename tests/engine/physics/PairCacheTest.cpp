// The lean pair cache against Bullet's own: the same proxies made, moved and taken out of two
// broadphases leave the same pairs in the same order, whatever the number of pairs a proxy has.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/physics/LeanBullet.h"

namespace physics_test {
namespace {

// A small repeatable generator whose state wraps at 32 bits. Next keeps the upper 24 bits, which a
// float holds exactly, and divides by 2^24, so results run from 0 up to but not including 1. Seed
// 1 first gives about 0.236.
struct Lcg {
    uint32_t s;
    float Next() {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 16777216.0f;
    }
};

// The tree works on the cache through a bare pointer and does not own it. The cache is declared
// first so that it is built before the tree and destroyed after it.
struct Broadphase {
    std::unique_ptr<btOverlappingPairCache> cache;
    std::unique_ptr<btDbvtBroadphase> tree;
    std::vector<btBroadphaseProxy*> proxies;
    explicit Broadphase(std::unique_ptr<btOverlappingPairCache> c)
        : cache(std::move(c)), tree(std::make_unique<btDbvtBroadphase>(cache.get())) {}

    // Lists pairs in the cache's own array order, unsorted, because the order is part of what is
    // compared. The ids match across the two broadphases only while both create and destroy
    // proxies in the same sequence.
    std::vector<std::pair<int, int>> Pairs() const {
        std::vector<std::pair<int, int>> out;
        const btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i) out.emplace_back(pairs[i].m_pProxy0->getUid(), pairs[i].m_pProxy1->getUid());
        return out;
    }
};

TEST(PairCacheTest, TakesPairsOutInBulletsOrder) {
    struct Case {
        const char* what;
        int boxes;
        float field;  // side of the square the boxes move in: smaller, more pairs a box
        uint32_t seed;
    };
    const Case cases[] = {{"a few pairs a box", 60, 12, 1}, {"crowded, a dozen pairs a box", 60, 4, 7}, {"sparse", 200, 60, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Broadphase bullet(std::make_unique<btHashedOverlappingPairCache>());
        Broadphase lean(std::make_unique<engine::LeanPairCache>());
        Lcg rng{c.seed};
        // Each box is drawn once and then given to both broadphases; drawing inside the inner
        // loops would give them different boxes.
        auto place = [&](btVector3& lo, btVector3& hi) {
            const btVector3 at(rng.Next() * c.field, rng.Next() * 2, rng.Next() * c.field);
            lo = at - btVector3(0.5f, 0.5f, 0.5f);
            hi = at + btVector3(0.5f, 0.5f, 0.5f);
        };
        for (int round = 0; round < 40; ++round) {
            // Some come in, some move, some leave: each one the same in both.
            const int arrivals = round == 0 ? c.boxes : 3;
            // Three arrivals balance the three removals below, so a field begun with 60 boxes ends
            // each round with 57.
            for (int i = 0; i < arrivals; ++i) {
                btVector3 lo, hi;
                place(lo, hi);
                for (Broadphase* b : {&bullet, &lean})
                    b->proxies.push_back(b->tree->createProxy(lo, hi, BOX_SHAPE_PROXYTYPE, nullptr, 1, -1, nullptr));
            }
            for (std::size_t i = 0; i < bullet.proxies.size(); i += 2) {
                btVector3 lo, hi;
                place(lo, hi);
                for (Broadphase* b : {&bullet, &lean}) b->tree->setAabb(b->proxies[i], lo, hi, nullptr);
            }
            for (Broadphase* b : {&bullet, &lean}) b->tree->calculateOverlappingPairs(nullptr);
            ASSERT_EQ(bullet.Pairs(), lean.Pairs()) << "round " << round << " after moves";
            for (int i = 0; i < 3 && !bullet.proxies.empty(); ++i) {
                // Since Next stays below 1, the index stays below the size: 0.236 with 60 proxies
                // picks number 14.
                const std::size_t at = static_cast<std::size_t>(rng.Next() * static_cast<float>(bullet.proxies.size()));
                for (Broadphase* b : {&bullet, &lean}) {
                    b->tree->destroyProxy(b->proxies[at], nullptr);
                    // Erased at the same place in both lists, so that equal indices keep meaning
                    // the same box.
                    b->proxies.erase(b->proxies.begin() + static_cast<std::ptrdiff_t>(at));
                }
                ASSERT_EQ(bullet.Pairs(), lean.Pairs()) << "round " << round << " after a removal";
            }
        }
        EXPECT_GT(bullet.Pairs().size(), 0u);
        for (Broadphase* b : {&bullet, &lean})
            for (btBroadphaseProxy* p : b->proxies) b->tree->destroyProxy(p, nullptr);
    }
}

}  // namespace
}  // namespace physics_test
