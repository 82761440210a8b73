#pragma once
#include <string>

namespace engine {

// Runs a shell command and collects what it prints on standard output.
class CommandRunner {
public:
    struct Output {
        int status = -1;
        std::string text;
    };
    static Output Run(const std::string& command);
};

}  // namespace engine
