#pragma once
// AudioClip: a sound loaded from a WAV or OGG file, kept in its encoded form until the
// audio backend decodes it. Its length is read from the file's headers.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Object.h"

namespace engine {

class AudioClip : public Object {
public:
    enum class Format { Wav, Ogg };
    AudioClip(Format format, std::vector<std::uint8_t> bytes, float lengthSeconds, int sampleRate, int channels);
    // Reads a WAV or OGG (Vorbis) file; throws ContentError when it is neither.
    static std::unique_ptr<AudioClip> FromFile(const std::string& file);

    Format GetFormat() const { return _format; }
    const std::vector<std::uint8_t>& Bytes() const { return _bytes; }
    // Length in seconds at normal pitch.
    float Length() const { return _length; }
    int SampleRate() const { return _sampleRate; }
    int Channels() const { return _channels; }

    // The audio backend keeps its decoded form here.
    void* decoded = nullptr;
    void (*releaseDecoded)(void*) = nullptr;
    ~AudioClip() override;

private:
    Format _format;
    std::vector<std::uint8_t> _bytes;
    float _length;
    int _sampleRate;
    int _channels;
};

}  // namespace engine
