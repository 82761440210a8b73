/*
 * Puts one RandomSource behind a mutex so that all threads draw from a single sequence. A lock
 * covers one whole call, so threads share the numbers in whatever order they get the lock.
 */
#include "engine/services/Random.h"

#include <mutex>

namespace engine {

namespace {

struct SharedSource {
    std::mutex mutex;
    RandomSource source;
};

SharedSource& Shared() {
    // Built on first use, which is when the device seed is drawn, even if Seed replaces it
    // straight away.
    static SharedSource shared;
    return shared;
}

}  // namespace

void Random::Seed(uint64_t seed) {
    SharedSource& shared = Shared();
    std::lock_guard lock(shared.mutex);
    // Restarts the sequence. The same numbers come back only if the same calls follow in the same
    // order.
    shared.source.Seed(seed);
}

uint64_t Random::CurrentSeed() {
    SharedSource& shared = Shared();
    std::lock_guard lock(shared.mutex);
    return shared.source.CurrentSeed();
}

float Random::Range(float min, float max) {
    SharedSource& shared = Shared();
    std::lock_guard lock(shared.mutex);
    return shared.source.Range(min, max);
}

int Random::Range(int min, int maxExclusive) {
    SharedSource& shared = Shared();
    std::lock_guard lock(shared.mutex);
    return shared.source.Range(min, maxExclusive);
}

float Random::Value() {
    SharedSource& shared = Shared();
    std::lock_guard lock(shared.mutex);
    return shared.source.Value();
}

}  // namespace engine
