/*
 * Turns WAV and Ogg Vorbis files into clips that hold the file's bytes as read, with length,
 * sample rate and channel count taken from the headers; no samples are decoded here. FromFile
 * reads the bytes and picks a parser by extension, and a static initializer registers it with
 * Resources as the loader for both extensions. Content that cannot be used ends in a ContentError
 * that starts with the file's path.
 */
#include "platform/audio/AudioClip.h"

#include <cstring>
#include <filesystem>

#include "platform/core/Errors.h"
#include "platform/core/FileBytes.h"
#include "platform/resources/Resources.h"

namespace engine {

AudioClip::AudioClip(Format format, std::vector<std::uint8_t> bytes, float lengthSeconds, int sampleRate, int channels)
    : _format(format), _bytes(std::move(bytes)), _length(lengthSeconds), _sampleRate(sampleRate), _channels(channels) {}

// Whoever sets decoded must set releaseDecoded too, as the data is released only through that
// callback.
AudioClip::~AudioClip() {
    if (decoded && releaseDecoded) releaseDecoded(decoded);
}

namespace {

// The top byte is widened to unsigned before its shift: as an int, 0x80 or more shifted by 24
// would reach the sign bit.
std::uint32_t Le32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24); }
std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::unique_ptr<AudioClip> ReadWav(std::vector<std::uint8_t> bytes, const std::string& file) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        throw ContentError(file + ": not a WAV file");
    int channels = 0, sampleRate = 0, bitsPerSample = 0;
    std::size_t dataBytes = 0;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        std::uint32_t size = Le32(&bytes[at + 4]);
        const std::uint8_t* body = &bytes[at + 8];
        // The fields read below end at byte 16 of the body, so both the declared size and the
        // bytes present must cover them.
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && size >= 16 && at + 8 + 16 <= bytes.size()) {
            channels = Le16(body + 2);
            sampleRate = static_cast<int>(Le32(body + 4));
            bitsPerSample = Le16(body + 14);
        } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
            // A declared size beyond the file's end is cut to the bytes present, so a truncated
            // file gets the length it can really play.
            dataBytes = std::min<std::size_t>(size, bytes.size() - at - 8);
        }
        // Chunks are padded to an even size: a body of 5 bytes advances by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    if (channels <= 0 || sampleRate <= 0 || bitsPerSample <= 0) throw ContentError(file + ": a WAV file without a format chunk");
    // 176400 data bytes in 16-bit stereo are 176400 / (2 * 2) = 44100 frames, one second at 44100
    // Hz. Without a data chunk the length is 0.
    double frames = static_cast<double>(dataBytes) / (channels * (bitsPerSample / 8.0));
    return std::make_unique<AudioClip>(AudioClip::Format::Wav, std::move(bytes), static_cast<float>(frames / sampleRate),
                                       sampleRate, channels);
}

// Ogg Vorbis: the rate and channels come from the identification header, the number of
// samples from the granule position of the last page.
std::unique_ptr<AudioClip> ReadOgg(std::vector<std::uint8_t> bytes, const std::string& file) {
    // 58 is the first page's 28-byte header (27 plus one segment entry) and the 30-byte
    // identification header, so the fixed offsets below stay inside the buffer.
    if (bytes.size() < 58 || std::memcmp(bytes.data(), "OggS", 4) != 0) throw ContentError(file + ": not an OGG file");
    const std::uint8_t* id = bytes.data() + 28;
    if (id[0] != 1 || std::memcmp(id + 1, "vorbis", 6) != 0) throw ContentError(file + ": an OGG file without Vorbis audio");
    int channels = id[11];
    int sampleRate = static_cast<int>(Le32(id + 12));
    std::uint64_t lastGranule = 0;
    // Searches backwards from the last place where a 27-byte page header fits; the "OggS" checked
    // at offset 0 is the final match.
    for (std::size_t at = bytes.size() >= 27 ? bytes.size() - 27 : 0;; --at) {
        if (std::memcmp(&bytes[at], "OggS", 4) == 0) {
            std::memcpy(&lastGranule, &bytes[at + 6], 8);
            break;
        }
        if (at == 0) break;
    }
    if (sampleRate <= 0) throw ContentError(file + ": an OGG file with no sample rate");
    return std::make_unique<AudioClip>(AudioClip::Format::Ogg, std::move(bytes),
                                       static_cast<float>(static_cast<double>(lastGranule) / sampleRate), sampleRate, channels);
}

}  // namespace

std::unique_ptr<AudioClip> AudioClip::FromFile(const std::string& file) {
    std::string failure;
    std::optional<std::vector<std::uint8_t>> bytes = ReadFileBytes(file, MediaFileLimit, &failure);
    if (!bytes) throw ContentError(file + ": " + failure);
    std::string extension = std::filesystem::path(file).extension().string();
    // The comparison is case-sensitive: ".OGG" goes to ReadWav, which rejects it for lacking
    // "RIFF".
    if (extension == ".ogg") return ReadOgg(std::move(*bytes), file);
    return ReadWav(std::move(*bytes), file);
}

namespace {
// The constant exists for its initializer, which registers the loader during static
// initialization.
const bool clipLoaderRegistered = [] {
    Resources::RegisterLoader(typeid(AudioClip), {".wav", ".ogg"}, [](const std::filesystem::path& file, const std::string&) {
        return std::unique_ptr<Object>(AudioClip::FromFile(file.string()).release());
    });
    return true;
}();
}  // namespace

}  // namespace engine
