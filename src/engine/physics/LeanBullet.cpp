/*
 * Points each thread at a list its caller owns, so threads testing pairs together append contacts
 * without a lock.
 */
#include "engine/physics/LeanBullet.h"

namespace engine {
namespace {
thread_local std::vector<ContactNote>* tNotes = nullptr;
}  // namespace

void NoteContactsIn(std::vector<ContactNote>* notes) { tNotes = notes; }

bool NoteContact(btPersistentManifold* m, bool started) {
    if (!tNotes) return false;
    tNotes->push_back({m, started});
    return true;
}

}  // namespace engine
