#include "engine/core/Application.h"

#include "engine/services/ProcessState.h"

namespace engine {

namespace {
std::optional<int> quitCode;
const bool quitResets = ProcessState::AddReset(&Application::ClearQuit);
}  // namespace

void Application::Quit(int exitCode) {
    // The first request wins: a later, milder one must not hide an error exit.
    if (!quitCode) {
        quitCode = exitCode;
    }
}

std::optional<int> Application::QuitRequested() {
    return quitCode;
}
void Application::ClearQuit() {
    quitCode.reset();
}

}  // namespace engine
