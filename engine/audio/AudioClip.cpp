/*
 * Loads WAV files into shared, read-only clips and works out their length. Load wraps Read, which
 * resolves the path, looks in a process-wide cache and, on a miss, has ReadFile parse the file
 * before the result is inserted. Failures travel up as messages in Expected, and Load turns them
 * into a log line and null. The cache is guarded by its mutex and holds successes only, so a file
 * that failed is tried again on the next call.
 */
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

// Atomic so that clips built on several threads at once still get different ids. Moving a clip
// keeps its id.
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
    // A 16-bit stereo clip has 4-byte frames, so 176400 bytes are 44100 frames. Zero channels or a
    // sample size below 8 bits gives 0 instead of a division by zero.
    return frameBytes == 0 ? 0 : data_.size() / frameBytes;
}

double AudioClip::DurationSeconds() const {
    return sampleRate_ <= 0 ? 0.0 : static_cast<double>(FrameCount()) / sampleRate_;
}

Expected<AudioClip> AudioClip::ReadFile(const std::filesystem::path& file, std::string name) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return Unexpected(ResourceError(file.string(), {}, "cannot be opened").what());
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return Unexpected(ResourceError(file.string(), {}, "read failed").what());
    }
    if (name.empty()) {
        name = file.stem().string();
    }
    // The parser reports a bad file by throwing; catching it here lets callers handle every
    // ResourceError as a returned message.
    try {
        return WavReader::Parse(bytes, file.string(), std::move(name));
    } catch (const ResourceError& e) {
        return Unexpected(e.what());
    }
}

Expected<std::shared_ptr<const AudioClip>> AudioClip::Read(std::string_view path) {
    const auto file = Resources::FindFile(path, {".wav"});
    if (!file) {
        return Unexpected(ResourceError("sound \"" + std::string(path) + "\": " + file.GetError()).what());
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
    Expected<AudioClip> read = ReadFile(*file, std::string(path));
    if (!read) {
        return Unexpected(read.GetError());
    }
    auto clip = std::make_shared<const AudioClip>(std::move(*read));
    std::lock_guard lock(cache.mutex);
    // emplace leaves an existing entry alone, so the thread that lost the race returns the
    // winner's clip and drops its own.
    return cache.clips.emplace(key, std::move(clip)).first->second;
}

std::shared_ptr<const AudioClip> AudioClip::Load(std::string_view path) {
    Expected<std::shared_ptr<const AudioClip>> clip = Read(path);
    if (!clip) {
        Log::Error("sound not loaded: " + clip.GetError());
        return nullptr;
    }
    return std::move(*clip);
}

void AudioClip::ClearCache() {
    ClipCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    // Clips still held elsewhere live on through their shared_ptr; a later Read of the same file
    // makes a new clip with a new id.
    cache.clips.clear();
}

}  // namespace engine
