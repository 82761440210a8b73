#include "engine/audio/AudioClip.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

#include "engine/audio/WavReader.h"
#include "engine/resources/ResourceError.h"
#include "engine/resources/Resources.h"
#include "engine/services/Log.h"

namespace engine {

namespace {

std::atomic<std::uint64_t> nextClipId{1};

struct ClipCache {
    std::mutex mutex;
    // Keyed by the resolved file, so a changed asset root never returns another root's clip.
    std::map<std::string, std::shared_ptr<const AudioClip>> clips;
};

ClipCache& Cache() {
    static ClipCache cache;
    return cache;
}

}  // namespace

AudioClip::AudioClip(std::string name, int channels, int sampleRate, int bitsPerSample,
                     std::vector<std::uint8_t> data)
    : name_(std::move(name)),
      channels_(channels),
      sampleRate_(sampleRate),
      bitsPerSample_(bitsPerSample),
      data_(std::move(data)),
      id_(nextClipId++) {}

std::size_t AudioClip::FrameCount() const {
    const std::size_t frameBytes =
        static_cast<std::size_t>(channels_) * static_cast<std::size_t>(bitsPerSample_ / 8);
    return frameBytes == 0 ? 0 : data_.size() / frameBytes;
}

double AudioClip::DurationSeconds() const {
    return sampleRate_ <= 0 ? 0.0 : static_cast<double>(FrameCount()) / sampleRate_;
}

AudioClip AudioClip::ReadFile(const std::filesystem::path& file, std::string name) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw ResourceError(file.string(), {}, "cannot be opened");
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        throw ResourceError(file.string(), {}, "read failed");
    }
    if (name.empty()) {
        name = file.stem().string();
    }
    return WavReader::Parse(bytes, file.string(), std::move(name));
}

std::shared_ptr<const AudioClip> AudioClip::Require(std::string_view path) {
    std::string error;
    const auto file = Resources::FindFile(path, {".wav"}, &error);
    if (!file) {
        throw ResourceError("sound \"" + std::string(path) + "\": " + error);
    }
    ClipCache& cache = Cache();
    const std::string key = file->string();
    {
        std::lock_guard lock(cache.mutex);
        if (auto found = cache.clips.find(key); found != cache.clips.end()) {
            return found->second;
        }
    }
    // Read outside the lock; two threads racing on one file both read it and the first insert wins.
    auto clip = std::make_shared<const AudioClip>(ReadFile(*file, std::string(path)));
    std::lock_guard lock(cache.mutex);
    return cache.clips.emplace(key, std::move(clip)).first->second;
}

std::shared_ptr<const AudioClip> AudioClip::Load(std::string_view path) {
    try {
        return Require(path);
    } catch (const ResourceError& e) {
        Log::Error(std::string("sound not loaded: ") + e.what());
        return nullptr;
    }
}

void AudioClip::ClearCache() {
    ClipCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    cache.clips.clear();
}

}  // namespace engine
