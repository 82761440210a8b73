/*
 * Keeps an on/off switch and an optional failure handler in two atomics, and sends a reported
 * problem to that handler or else to Assertion::Fail. Report does not consult the switch.
 */
#include "engine/services/Validation.h"

#include <atomic>
#include <string>

#include "engine/services/Assertion.h"

namespace engine {

namespace {
std::atomic<bool> enabled{false};
std::atomic<Validation::FailureHandler> failureHandler{nullptr};
}  // namespace

void Validation::SetEnabled(bool on) {
    enabled = on;
}

bool Validation::Enabled() {
    return enabled;
}

void Validation::SetFailureHandler(FailureHandler handler) {
    failureHandler = handler;
}

void Validation::Report(std::string_view problem) {
    if (problem.empty()) {
        return;
    }
    // One load into a local: the pointer tested is the pointer called, even if another thread
    // swaps the handler meanwhile.
    if (FailureHandler handler = failureHandler) {
        handler(problem);
        return;
    }
    Assertion::Fail("tables consistent", problem, __FILE__, __LINE__);
}

}  // namespace engine
