#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/Expected.h"

namespace engine {

// A sound held in memory as interleaved little-endian PCM (8-bit unsigned or 16-bit signed,
// mono or stereo, any sample rate). Clips at resource paths ("Sounds/bonus" is
// <assets>/Sounds/bonus.wav) are loaded once per file and shared.
class AudioClip {
public:
    AudioClip(std::string name, int channels, int sampleRate, int bitsPerSample,
              std::vector<std::uint8_t> data);

    // Reports a bad path or file in the log (naming the file and the problem) and returns null.
    static std::shared_ptr<const AudioClip> Load(std::string_view path);
    // As Load, but returns the problem instead of logging it.
    static Expected<std::shared_ptr<const AudioClip>> Read(std::string_view path);
    // Reads one WAV file, uncached; a bad file comes back as a message naming it and the problem.
    static Expected<AudioClip> ReadFile(const std::filesystem::path& file, std::string name = {});
    static void ClearCache();

    const std::string& Name() const { return name_; }
    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }
    int BitsPerSample() const { return bitsPerSample_; }
    const std::vector<std::uint8_t>& Data() const { return data_; }
    std::size_t FrameCount() const;
    double DurationSeconds() const;
    // Unique per loaded clip; backends key their uploaded copies by it.
    std::uint64_t Id() const { return id_; }

private:
    std::string name_;
    int channels_;
    int sampleRate_;
    int bitsPerSample_;
    std::vector<std::uint8_t> data_;
    std::uint64_t id_;
};

}  // namespace engine
