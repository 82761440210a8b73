/*
 * Runs a command through popen and reads its output to the end before pclose collects the status.
 */
#include "tests/support/CommandRunner.h"

#include <cstdio>

namespace engine {

CommandRunner::Output CommandRunner::Run(const std::string& command) {
    Output output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        output.text = "cannot run " + command;
        return output;
    }
    char buffer[4096];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        output.text.append(buffer, count);
    }
    // This is the raw wait status; WEXITSTATUS extracts the exit code.
    output.status = pclose(pipe);
    return output;
}

}  // namespace engine
