#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace engine {

// Sound through OpenAL Soft on the default device. One-shots play on a fixed pool of sources
// so that they overlap; when every source is busy the one started longest ago is cut off.
// Each clip is uploaded once, on first play, and kept until the backend goes.
class OpenAlBackend : public AudioBackend {
public:
    static constexpr int kPoolSize = 16;

    // Null, with `error` set, when no device or context can be had.
    static std::unique_ptr<OpenAlBackend> Open(std::string* error);
    ~OpenAlBackend() override;

    std::string_view Name() const override { return "OpenAL"; }
    void PlayOneShot(const AudioClip& clip, float gain, float pitch, double time) override;
    void StopAll() override;
    // How many pooled sources are playing now.
    int PlayingCount() const;

private:
    OpenAlBackend(ALCdevice_struct* device, ALCcontext_struct* context);
    unsigned BufferFor(const AudioClip& clip);
    unsigned FreeSource();

    ALCdevice_struct* device_;
    ALCcontext_struct* context_;
    std::vector<unsigned> sources_;
    std::map<std::uint64_t, unsigned> buffers_;
    std::size_t nextVictim_ = 0;  // round robin over busy sources = oldest first
};

}  // namespace engine
