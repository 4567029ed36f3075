// The software mixer behind the program's sound buffers.
//
// A sound buffer is one voice: the PCM bytes as the program wrote them, decoded for mixing into
// 16-bit stereo frames at the buffer's own rate. The voice semantics are those of a static
// hardware-style sound buffer:
//   - Play on a playing buffer keeps it playing where it is (no restart, no second voice); only
//     the looping flag of the latest call counts;
//   - Stop pauses: the position is kept and the next Play resumes there;
//   - a buffer that is not looping stops at its end and rewinds to the start;
//   - a looping buffer wraps at its end until it is stopped;
//   - every playing voice is added to the output and the sum is clipped to 16 bits.
// Every voice field is touched only under the mixer's lock: the device mixes on its own thread.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

// PCM layout of a buffer.
struct AudioFormat {
    uint16_t channels = 0;   // 1 or 2
    uint32_t rate = 0;       // frames per second
    uint16_t bits = 0;       // 8 (unsigned) or 16 (signed)
    uint16_t blockAlign = 0; // bytes per frame: channels * bits / 8
};

// Limits of a buffer, as hardware-style sound buffers have them.
inline constexpr uint32_t AUDIO_RATE_MIN = 100;
inline constexpr uint32_t AUDIO_RATE_MAX = 200000;
inline constexpr uint32_t AUDIO_SIZE_MIN = 4;
inline constexpr uint32_t AUDIO_SIZE_MAX = 0x0FFFFFFF;
inline constexpr int32_t AUDIO_VOLUME_MIN = -10000; // hundredths of a decibel
inline constexpr int32_t AUDIO_VOLUME_MAX = 0;
inline constexpr int32_t AUDIO_PAN_LEFT = -10000;
inline constexpr int32_t AUDIO_PAN_RIGHT = 10000;

// True when the format is one a buffer can have.
bool IsValidAudioFormat(const AudioFormat& format);

// Play flags, status bits and lock flags.
enum : uint32_t { AUDIO_PLAY_LOOPING = 0x1 };
enum : uint32_t { AUDIO_STATUS_PLAYING = 0x1, AUDIO_STATUS_LOOPING = 0x4 };
enum : uint32_t { AUDIO_LOCK_FROMWRITECURSOR = 0x1, AUDIO_LOCK_ENTIREBUFFER = 0x2 };

class CAudioMixer;

// One sound buffer. Made by CAudioDevice::CreateSoundBuffer; freed by Release (or delete).
class AudioBuffer {
public:
    ~AudioBuffer();
    AudioBuffer(const AudioBuffer&) = delete;
    AudioBuffer& operator=(const AudioBuffer&) = delete;

    // Starts the buffer from its current position (or keeps it playing), looping with
    // AUDIO_PLAY_LOOPING.
    bool Play(uint32_t flags);
    // Stops the buffer where it is.
    bool Stop();
    // AUDIO_STATUS_PLAYING while it plays, with AUDIO_STATUS_LOOPING when it loops.
    uint32_t GetStatus() const;
    // The play position in bytes; the write cursor is the same for a static buffer.
    bool GetCurrentPosition(uint32_t* play, uint32_t* write) const;
    // Moves the play position (bytes, rounded down to a frame); false beyond the end.
    bool SetCurrentPosition(uint32_t bytes);
    bool SetVolume(int32_t hundredthsOfDecibel);
    int32_t GetVolume() const;
    bool SetPan(int32_t pan);
    int32_t GetPan() const;
    // Playback rate in frames per second; 0 goes back to the format's rate.
    bool SetFrequency(uint32_t rate);
    uint32_t GetFrequency() const;

    // Write access to bytes [offset, offset + bytes) of the buffer (offset taken from the write
    // cursor with AUDIO_LOCK_FROMWRITECURSOR, the whole buffer with AUDIO_LOCK_ENTIREBUFFER).
    // A range that runs past the end wraps to the start: the second part then begins at 0.
    bool Lock(uint32_t offset, uint32_t bytes, void** part1, uint32_t* size1, void** part2,
              uint32_t* size2, uint32_t flags);
    // Ends the write access; the written bytes become what the buffer plays.
    bool Unlock(void* part1, uint32_t size1, void* part2, uint32_t size2);

    uint32_t Size() const { return static_cast<uint32_t>(m_bytes.size()); }
    const AudioFormat& Format() const { return m_format; }
    // Frees the buffer.
    void Release() { delete this; }

private:
    friend class CAudioMixer;
    AudioBuffer(std::shared_ptr<CAudioMixer> mixer, const AudioFormat& format, uint32_t size);
    void Decode(); // bytes to mixing frames; caller holds the lock

    std::shared_ptr<CAudioMixer> m_mixer;
    AudioFormat m_format;
    std::vector<uint8_t> m_bytes; // the buffer memory handed out by Lock
    bool m_locked = false;

    // Mixing state, under the mixer's lock.
    std::vector<int16_t> m_frames; // stereo, interleaved
    uint64_t m_position = 0;       // frames, 32.32 fixed point
    uint32_t m_frequency = 0;
    bool m_playing = false;
    bool m_looping = false;
    int32_t m_volume = 0;
    int32_t m_pan = 0;
    float m_gainLeft = 1.0f;
    float m_gainRight = 1.0f;
};

// The mixer core: the list of voices and the mixing of one block of output frames.
class CAudioMixer : public std::enable_shared_from_this<CAudioMixer> {
public:
    explicit CAudioMixer(uint32_t outputRate) : m_rate(outputRate ? outputRate : 44100) {}

    // A new silent buffer of the format and size; null for a format or size it cannot have.
    AudioBuffer* CreateBuffer(const AudioFormat& format, uint32_t size);
    // Mixes frames of 16-bit stereo (2 * frames values) into out, overwriting it, and advances
    // every playing voice.
    void Mix(int16_t* out, uint32_t frames);
    uint32_t Rate() const { return m_rate; }
    int VoiceCount() const;
    void SetRate(uint32_t rate);

private:
    friend class AudioBuffer;
    void Remove(AudioBuffer* buffer);

    mutable std::mutex m_lock;
    uint32_t m_rate;
    std::vector<AudioBuffer*> m_voices;
    std::vector<int32_t> m_sum;
};
