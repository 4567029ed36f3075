// The audio output device: one per program, mixing every sound buffer made on it.
//
// Two backends, chosen when the device is opened:
//   - desktop: an SDL2 audio device (16-bit stereo, 44100 Hz asked, the rate the driver gives
//     taken); SDL mixes on its own thread through the mixer's lock. SDL_AUDIODRIVER picks the
//     driver as usual ("dummy" runs without a sound card). Without any output device the null
//     device stands in.
//   - headless (TILMORA_BACKEND=headless): the null device. Nothing is heard and no thread runs;
//     play positions advance only when Advance or Mix is called, so tests drive playback with
//     their own clock.
#pragma once

#include "platform/AudioMixer.h"

#include <cstdint>
#include <memory>
#include <string>

// What a buffer is made from.
struct AudioBufferDesc {
    AudioFormat format;
    uint32_t size = 0; // bytes
};

enum : uint32_t { AUDIO_COOPERATIVE_NORMAL = 1 };

class CAudioDevice {
public:
    ~CAudioDevice();
    CAudioDevice(const CAudioDevice&) = delete;
    CAudioDevice& operator=(const CAudioDevice&) = delete;

    // Opens the device of the configured backend. Null when no device could be opened; the
    // reason is then in *error when error is given. When the desktop driver lists no output
    // device at all (a machine without a sound card), no device is tried, so the sound library
    // prints nothing: the null device comes back, nothing is heard, and *error names the reason.
    static CAudioDevice* Open(std::string* error = nullptr);
    // The headless null device at the rate given.
    static CAudioDevice* OpenNull(uint32_t rate = 44100);
    // True when TILMORA_BACKEND says "headless".
    static bool HeadlessConfigured();

    // Accepted for any window; the device is shared with other programs either way.
    bool SetCooperativeLevel(void* window, uint32_t level);
    // A new silent buffer; false for a format or size a buffer cannot have.
    bool CreateSoundBuffer(const AudioBufferDesc& desc, AudioBuffer** buffer);

    bool IsNull() const { return m_sdlDevice == 0; }
    uint32_t Rate() const { return m_mixer->Rate(); }
    // Null device: plays the frames of this many milliseconds (rounded down), output discarded.
    void Advance(uint32_t milliseconds);
    // Null device: mixes frames (2 values each) into out. On the desktop device mixing is SDL's.
    void Mix(int16_t* out, uint32_t frames);
    CAudioMixer& Mixer() { return *m_mixer; }

    // Closes the device. Buffers still alive stay valid but are no longer heard.
    void Release() { delete this; }

private:
    explicit CAudioDevice(uint32_t rate);
    static void Callback(void* self, uint8_t* stream, int length);

    std::shared_ptr<CAudioMixer> m_mixer;
    uint32_t m_sdlDevice = 0;
    uint32_t m_remainder = 0; // null device: thousandths of a frame carried between Advance calls
};
