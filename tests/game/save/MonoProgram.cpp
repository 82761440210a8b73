/*
 * Builds command lines for two interop programs, runs them under Mono and returns their exit
 * status and text. The paths come from macros that the build defines.
 */
#include "tests/game/save/MonoProgram.h"

#include "tests/support/CommandRunner.h"

namespace stackfort::test {

namespace {
// Arguments are inserted as they are, so callers wrap paths with Quoted. Error output is merged
// into the text, where failed tests print it.
MonoProgram::Output Run(const char* program, const std::string& arguments) {
    const auto result = engine::CommandRunner::Run(std::string("\"") + SAVE_MONO + "\" \"" + program + "\" " +
                                                   arguments + " 2>&1");
    return MonoProgram::Output{result.status, result.text};
}
}  // namespace

MonoProgram::Output MonoProgram::Game(const std::string& arguments) {
    return Run(SAVE_GAME_INTEROP_PROGRAM, arguments);
}

MonoProgram::Output MonoProgram::Engine(const std::string& arguments) {
    return Run(SAVE_NRBF_INTEROP_PROGRAM, arguments);
}

std::filesystem::path MonoProgram::WorkFile(const std::string& name) {
    const std::filesystem::path dir = SAVE_INTEROP_WORK_DIR;
    std::filesystem::create_directories(dir);
    return dir / name;
}

std::string MonoProgram::Quoted(const std::filesystem::path& path) {
    return "\"" + path.string() + "\"";
}

}  // namespace stackfort::test
