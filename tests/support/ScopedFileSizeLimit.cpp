#include "tests/support/ScopedFileSizeLimit.h"

#include <stdexcept>

namespace engine {

ScopedFileSizeLimit::ScopedFileSizeLimit(rlim_t bytes) {
    if (getrlimit(RLIMIT_FSIZE, &previous) != 0) {
        throw std::runtime_error("cannot read the file size limit");
    }
    // Past the limit the kernel sends SIGXFSZ, which would end the test run; ignored, write fails.
    previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit capped = previous;
    capped.rlim_cur = bytes;
    if (setrlimit(RLIMIT_FSIZE, &capped) != 0) {
        std::signal(SIGXFSZ, previousHandler);
        throw std::runtime_error("cannot set the file size limit");
    }
}

ScopedFileSizeLimit::~ScopedFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
}

}  // namespace engine
