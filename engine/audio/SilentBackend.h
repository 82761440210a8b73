#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Plays nothing and remembers the latest one-shots (RecentRecord), for headless runs and tests.
class SilentBackend : public AudioBackend {
public:
    struct OneShot {
        std::string clip;  // the clip's name (its resource path when loaded from one)
        float gain = 0.0f;
        float pitch = 0.0f;
        double time = 0.0;
    };

    std::string_view Name() const override { return "silent"; }
    void PlayOneShot(const AudioClip& clip, float gain, float pitch, double time) override;
    // Silence has nothing to stop; the record stays.
    void StopAll() override {}

    const std::vector<OneShot>& Played() const { return played_; }
    void ClearRecord() { played_.clear(); }

private:
    std::vector<OneShot> played_;
};

}  // namespace engine
