#pragma once
#include <sys/resource.h>

#include <csignal>

namespace engine {

// Caps the size of files this process may write, so that a write fails even for root (EFBIG).
// Restores the limit and the SIGXFSZ handler when destroyed.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes);
    ~ScopedFileSizeLimit();
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    rlimit previous{};
    void (*previousHandler)(int) = SIG_DFL;
};

}  // namespace engine
