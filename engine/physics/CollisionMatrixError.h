#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// A collision matrix file that cannot be used. what() reads "file: /json/pointer: problem".
class CollisionMatrixError : public std::runtime_error {
public:
    CollisionMatrixError(std::string file, std::string pointer, const std::string& problem)
        : std::runtime_error(file + ": " + (pointer.empty() ? std::string("top level") : pointer) + ": " +
                             problem),
          file_(std::move(file)),
          pointer_(std::move(pointer)) {}

    const std::string& File() const { return file_; }
    // JSON pointer of the bad entry; empty for the document itself.
    const std::string& Pointer() const { return pointer_; }

private:
    std::string file_;
    std::string pointer_;
};

}  // namespace engine
