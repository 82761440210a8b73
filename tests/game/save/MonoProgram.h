#pragma once
#include <filesystem>
#include <string>

namespace stackfort::test {

// Runs one of the interop programs under Mono and collects what it prints.
class MonoProgram {
public:
    struct Output {
        int status = -1;
        std::string text;
    };

    // The record in the game's own library (Assembly-CSharp).
    static Output Game(const std::string& arguments);
    // The engine's interop program, whose record lives in a library of another name.
    static Output Engine(const std::string& arguments);
    // A file name in the work folder of the interop tests.
    static std::filesystem::path WorkFile(const std::string& name);
    static std::string Quoted(const std::filesystem::path& path);
};

}  // namespace stackfort::test
