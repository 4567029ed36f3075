#include "platform/AudioDevice.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <vector>

CAudioDevice::CAudioDevice(uint32_t rate) : m_mixer(std::make_shared<CAudioMixer>(rate)) {}

CAudioDevice::~CAudioDevice()
{
    if (m_sdlDevice != 0) {
        // Waits for a running callback, so the mixer is no longer used by SDL afterwards.
        SDL_CloseAudioDevice(m_sdlDevice);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool CAudioDevice::HeadlessConfigured()
{
    const char* backend = std::getenv("TILMORA_BACKEND");
    return backend && std::strcmp(backend, "headless") == 0;
}

CAudioDevice* CAudioDevice::OpenNull(uint32_t rate) { return new CAudioDevice(rate); }

CAudioDevice* CAudioDevice::Open(std::string* error)
{
    if (HeadlessConfigured()) return OpenNull();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    // A driver that lists its output devices and found none (ALSA on a machine without a sound
    // card): opening the default one would only fail after the sound library has printed its
    // complaints on the terminal. -1 (the driver keeps no list) still tries the default device.
    if (SDL_GetNumAudioDevices(0) == 0) {
        if (error) *error = "no sound output device";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return OpenNull();
    }
    auto* device = new CAudioDevice(44100);
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &CAudioDevice::Callback;
    want.userdata = device;
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID id =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (id == 0) {
        if (error) *error = SDL_GetError();
        delete device;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    device->m_sdlDevice = id;
    device->m_mixer->SetRate(static_cast<uint32_t>(have.freq));
    SDL_PauseAudioDevice(id, 0);
    return device;
}

void CAudioDevice::Callback(void* self, uint8_t* stream, int length)
{
    auto* device = static_cast<CAudioDevice*>(self);
    device->m_mixer->Mix(reinterpret_cast<int16_t*>(stream), static_cast<uint32_t>(length) / 4);
}

bool CAudioDevice::SetCooperativeLevel(void* window, uint32_t level)
{
    return level == AUDIO_COOPERATIVE_NORMAL;
}

bool CAudioDevice::CreateSoundBuffer(const AudioBufferDesc& desc, AudioBuffer** buffer)
{
    if (!buffer) return false;
    *buffer = m_mixer->CreateBuffer(desc.format, desc.size);
    return *buffer != nullptr;
}

void CAudioDevice::Advance(uint32_t milliseconds)
{
    if (!IsNull()) return;
    const uint64_t thousandths = static_cast<uint64_t>(milliseconds) * Rate() + m_remainder;
    uint64_t frames = thousandths / 1000;
    m_remainder = static_cast<uint32_t>(thousandths % 1000);
    std::vector<int16_t> scratch;
    while (frames > 0) {
        const uint32_t block = static_cast<uint32_t>(frames < 4096 ? frames : 4096);
        scratch.resize(static_cast<size_t>(block) * 2);
        m_mixer->Mix(scratch.data(), block);
        frames -= block;
    }
}

void CAudioDevice::Mix(int16_t* out, uint32_t frames)
{
    if (IsNull()) m_mixer->Mix(out, frames);
}
