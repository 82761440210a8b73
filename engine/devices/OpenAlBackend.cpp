/*
 * Plays clips by pairing a cached OpenAL buffer with a pooled source. Open acquires the device and
 * then the context, and hands both to the constructor, which fills the pool; the destructor undoes
 * this in reverse. PlayOneShot gets the clip's buffer from BufferFor and a source from FreeSource,
 * then sets the source up and starts it. The AL calls act on the current context, so they depend
 * on the one Open made current.
 */
#include "engine/devices/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include "engine/audio/AudioClip.h"
#include "engine/services/Log.h"

namespace engine {

namespace {

// One channel selects mono and 8 bits the 8-bit layout; other values count as stereo or 16-bit, so
// 2 channels at 16 bits give AL_FORMAT_STEREO16.
ALenum FormatOf(const AudioClip& clip) {
    if (clip.Channels() == 1) {
        return clip.BitsPerSample() == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    }
    return clip.BitsPerSample() == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

}  // namespace

std::unique_ptr<OpenAlBackend> OpenAlBackend::Open(std::string* error) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        if (error != nullptr) {
            *error = "no audio device could be opened";
        }
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE) {
        // The context may exist yet have failed to become current, so it is destroyed here, before
        // its device is closed.
        if (context != nullptr) {
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
        if (error != nullptr) {
            *error = "the audio device opened but no OpenAL context could be made";
        }
        return nullptr;
    }
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(device, context));
}

OpenAlBackend::OpenAlBackend(ALCdevice_struct* device, ALCcontext_struct* context)
    : device_(device), context_(context) {
    sources_.resize(kPoolSize);
    alGenSources(kPoolSize, sources_.data());
    if (alGetError() != AL_NO_ERROR) {
        // Fewer sources than hoped: try one at a time and keep what the device gives.
        sources_.clear();
        for (int i = 0; i < kPoolSize; ++i) {
            ALuint source = 0;
            alGenSources(1, &source);
            // The first refusal ends the search: if the device grants 10, the pool stays at 10. It
            // may even stay empty, which PlayOneShot checks for.
            if (alGetError() != AL_NO_ERROR) {
                break;
            }
            sources_.push_back(source);
        }
    }
}

OpenAlBackend::~OpenAlBackend() {
    StopAll();
    if (!sources_.empty()) {
        alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
    }
    // Buffers go after the sources, because OpenAL refuses to delete a buffer still attached to a
    // source.
    for (const auto& [id, buffer] : buffers_) {
        alDeleteBuffers(1, &buffer);
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

unsigned OpenAlBackend::BufferFor(const AudioClip& clip) {
    if (auto found = buffers_.find(clip.Id()); found != buffers_.end()) {
        return found->second;
    }
    ALuint buffer = 0;
    // Drops any older error, so that the check below reports only this upload.
    alGetError();
    alGenBuffers(1, &buffer);
    alBufferData(buffer, FormatOf(clip), clip.Data().data(), static_cast<ALsizei>(clip.Data().size()),
                 clip.SampleRate());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        Log::Error("sound \"" + clip.Name() + "\" could not be handed to OpenAL");
        // 0 makes PlayOneShot give up. Nothing is cached, so the next play of this clip tries the
        // upload again.
        return 0;
    }
    buffers_.emplace(clip.Id(), buffer);
    return buffer;
}

unsigned OpenAlBackend::FreeSource() {
    for (ALuint source : sources_) {
        ALint state = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) {
            return source;
        }
    }
    // Every source is playing. With 16 sources and nextVictim_ at 15, the last is taken and the
    // index wraps to 0. The pool must not be empty, or the modulo would divide by zero.
    const ALuint victim = sources_[nextVictim_ % sources_.size()];
    nextVictim_ = (nextVictim_ + 1) % sources_.size();
    alSourceStop(victim);
    return victim;
}

void OpenAlBackend::PlayOneShot(const AudioClip& clip, float gain, float pitch, double /*time*/) {
    if (sources_.empty() || clip.Data().empty()) {
        return;
    }
    const ALuint buffer = BufferFor(clip);
    if (buffer == 0) {
        return;
    }
    const ALuint source = FreeSource();
    alSourcei(source, AL_BUFFER, 0);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(source, AL_GAIN, gain);
    alSourcef(source, AL_PITCH, pitch);
    // Interface sounds: heard at the listener whatever its position.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcePlay(source);
}

void OpenAlBackend::StopAll() {
    for (ALuint source : sources_) {
        alSourceStop(source);
    }
}

int OpenAlBackend::PlayingCount() const {
    int playing = 0;
    for (ALuint source : sources_) {
        ALint state = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        playing += state == AL_PLAYING ? 1 : 0;
    }
    return playing;
}

}  // namespace engine
