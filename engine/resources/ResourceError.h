#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// A resource that cannot be used: what() reads "<file>: <JSON pointer>: <problem>", leaving out
// the parts that do not apply (a bad resource path has no file yet, a parse error no pointer).
class ResourceError : public std::runtime_error {
public:
    ResourceError(std::string file, std::string pointer, std::string problem);
    explicit ResourceError(std::string problem) : ResourceError({}, {}, std::move(problem)) {}

    const std::string& File() const { return file_; }
    const std::string& Pointer() const { return pointer_; }
    const std::string& Problem() const { return problem_; }

private:
    std::string file_;
    std::string pointer_;
    std::string problem_;
};

}  // namespace engine
