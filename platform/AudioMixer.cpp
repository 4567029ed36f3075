/*
 * Decodes each buffer's PCM bytes once into 16-bit stereo frames, then resamples, scales and sums
 * the playing voices block by block. Callers write bytes between Lock and Unlock, and Unlock
 * decodes them; Mix reads only the decoded frames. Buffers and mixer share the mixer's one mutex,
 * which is not recursive, so a method holding it must not call another that takes it. A buffer
 * keeps its mixer alive, while the mixer holds plain pointers that the buffer's destructor takes
 * out.
 */
#include "platform/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

bool IsValidAudioFormat(const AudioFormat& f)
{
    if (f.channels < 1 || f.channels > 2) return false;
    if (f.bits != 8 && f.bits != 16) return false;
    // Decode steps through the bytes by blockAlign, so it has to match the sample layout: 2
    // channels of 16 bits need exactly 4.
    if (f.blockAlign != f.channels * (f.bits / 8)) return false;
    return f.rate >= AUDIO_RATE_MIN && f.rate <= AUDIO_RATE_MAX;
}

namespace {

// Hundredths of a decibel to a linear factor.
float Attenuation(int32_t hundredths)
{
    // The minimum means true silence; the formula alone would still give 0.00001.
    if (hundredths <= AUDIO_VOLUME_MIN) return 0.0f;
    // -2000 (20 dB down) gives 10^-1 = 0.1.
    return static_cast<float>(std::pow(10.0, hundredths / 2000.0));
}

} // namespace

// ---- AudioBuffer ----

AudioBuffer::AudioBuffer(std::shared_ptr<CAudioMixer> mixer, const AudioFormat& format,
                         uint32_t size)
    : m_mixer(std::move(mixer)), m_format(format), m_bytes(size, format.bits == 8 ? 0x80 : 0),
      m_frequency(format.rate)
{
    // No lock is needed yet: CreateBuffer adds the buffer to the voices only after construction.
    Decode();
}

// Remove waits for the mixer's lock, so a running Mix is done with the frames before the members
// are destroyed.
AudioBuffer::~AudioBuffer() { m_mixer->Remove(this); }

void AudioBuffer::Decode()
{
    // Bytes after the last whole frame are not played: 10 bytes at 4 per frame make 2 frames.
    const uint32_t frames = Size() / m_format.blockAlign;
    m_frames.assign(static_cast<size_t>(frames) * 2, 0);
    const uint8_t* p = m_bytes.data();
    for (uint32_t i = 0; i < frames; ++i, p += m_format.blockAlign) {
        int16_t l, r;
        if (m_format.bits == 8) {
            // Unsigned 8-bit samples are centred on 128: 0 becomes -32768, 128 becomes 0 and 255
            // becomes 32512.
            l = static_cast<int16_t>((int(p[0]) - 128) * 256);
            r = m_format.channels == 2 ? static_cast<int16_t>((int(p[1]) - 128) * 256) : l;
        } else {
            std::memcpy(&l, p, 2);
            if (m_format.channels == 2)
                std::memcpy(&r, p + 2, 2);
            else
                r = l;
        }
        m_frames[2 * i] = l;
        m_frames[2 * i + 1] = r;
    }
    const uint64_t end = static_cast<uint64_t>(frames) << 32;
    if (m_position >= end) m_position = 0;
}

bool AudioBuffer::Play(uint32_t flags)
{
    std::lock_guard guard(m_mixer->m_lock);
    // Refused while locked, as the caller may be halfway through writing the bytes.
    if (m_locked) return false;
    m_playing = true;
    m_looping = (flags & AUDIO_PLAY_LOOPING) != 0;
    return true;
}

bool AudioBuffer::Stop()
{
    std::lock_guard guard(m_mixer->m_lock);
    m_playing = false;
    return true;
}

uint32_t AudioBuffer::GetStatus() const
{
    std::lock_guard guard(m_mixer->m_lock);
    if (!m_playing) return 0;
    return AUDIO_STATUS_PLAYING | (m_looping ? uint32_t(AUDIO_STATUS_LOOPING) : 0u);
}

bool AudioBuffer::GetCurrentPosition(uint32_t* play, uint32_t* write) const
{
    std::lock_guard guard(m_mixer->m_lock);
    const uint32_t bytes = static_cast<uint32_t>(m_position >> 32) * m_format.blockAlign;
    if (play) *play = bytes;
    if (write) *write = bytes;
    return true;
}

bool AudioBuffer::SetCurrentPosition(uint32_t bytes)
{
    std::lock_guard guard(m_mixer->m_lock);
    if (bytes >= Size()) return false;
    // The integer division drops a partial frame, and the shift puts the frame number in the upper
    // 32 bits with a zero fraction.
    m_position = static_cast<uint64_t>(bytes / m_format.blockAlign) << 32;
    return true;
}

bool AudioBuffer::SetVolume(int32_t volume)
{
    if (volume < AUDIO_VOLUME_MIN || volume > AUDIO_VOLUME_MAX) return false;
    std::lock_guard guard(m_mixer->m_lock);
    m_volume = volume;
    const float gain = Attenuation(volume);
    // Pan only turns down the opposite side: a pan of 2000 leaves the right at full gain and
    // scales the left by 0.1.
    m_gainLeft = gain * (m_pan > 0 ? Attenuation(-m_pan) : 1.0f);
    m_gainRight = gain * (m_pan < 0 ? Attenuation(m_pan) : 1.0f);
    return true;
}

int32_t AudioBuffer::GetVolume() const
{
    std::lock_guard guard(m_mixer->m_lock);
    return m_volume;
}

bool AudioBuffer::SetPan(int32_t pan)
{
    if (pan < AUDIO_PAN_LEFT || pan > AUDIO_PAN_RIGHT) return false;
    {
        std::lock_guard guard(m_mixer->m_lock);
        m_pan = pan;
    }
    // Setting the same volume again recomputes both gains with the new pan. The guard above must
    // have ended by now, since both calls take the lock.
    return SetVolume(GetVolume());
}

int32_t AudioBuffer::GetPan() const
{
    std::lock_guard guard(m_mixer->m_lock);
    return m_pan;
}

bool AudioBuffer::SetFrequency(uint32_t rate)
{
    if (rate == 0) rate = m_format.rate;
    if (rate < AUDIO_RATE_MIN || rate > AUDIO_RATE_MAX) return false;
    std::lock_guard guard(m_mixer->m_lock);
    m_frequency = rate;
    return true;
}

uint32_t AudioBuffer::GetFrequency() const
{
    std::lock_guard guard(m_mixer->m_lock);
    return m_frequency;
}

bool AudioBuffer::Lock(uint32_t offset, uint32_t bytes, void** part1, uint32_t* size1, void** part2,
                       uint32_t* size2, uint32_t flags)
{
    if (!part1 || !size1) return false;
    const uint32_t size = Size();
    if (flags & AUDIO_LOCK_ENTIREBUFFER) {
        offset = 0;
        bytes = size;
    } else if (flags & AUDIO_LOCK_FROMWRITECURSOR) {
        // Called before the guard below because it takes the same lock.
        GetCurrentPosition(nullptr, &offset);
    }
    if (bytes == 0 || bytes > size || offset >= size) return false;
    std::lock_guard guard(m_mixer->m_lock);
    if (m_locked) return false;
    // With a size of 100, an offset of 80 and 50 bytes asked, the first part has 20 bytes and the
    // second 30, starting at byte 0.
    const uint32_t first = std::min(bytes, size - offset);
    const uint32_t second = bytes - first;
    // Checked before m_locked is set, so a refused call leaves the buffer unlocked.
    if (second != 0 && (!part2 || !size2)) return false;
    *part1 = m_bytes.data() + offset;
    *size1 = first;
    if (part2) *part2 = second ? m_bytes.data() : nullptr;
    if (size2) *size2 = second;
    // Mix skips the voice from here until Unlock, keeping its position, so the caller can write
    // without holding the mutex.
    m_locked = true;
    return true;
}

bool AudioBuffer::Unlock(void* part1, uint32_t size1, void* part2, uint32_t size2)
{
    std::lock_guard guard(m_mixer->m_lock);
    if (!m_locked) return false;
    m_locked = false;
    // Decodes the whole buffer again, whatever ranges are passed in.
    Decode();
    return true;
}

// ---- CAudioMixer ----

AudioBuffer* CAudioMixer::CreateBuffer(const AudioFormat& format, uint32_t size)
{
    if (!IsValidAudioFormat(format) || size < AUDIO_SIZE_MIN || size > AUDIO_SIZE_MAX)
        return nullptr;
    // shared_from_this requires the mixer itself to be owned by a shared_ptr. The caller owns the
    // returned buffer.
    auto* buffer = new AudioBuffer(shared_from_this(), format, size);
    std::lock_guard guard(m_lock);
    m_voices.push_back(buffer);
    return buffer;
}

void CAudioMixer::Remove(AudioBuffer* buffer)
{
    std::lock_guard guard(m_lock);
    m_voices.erase(std::remove(m_voices.begin(), m_voices.end(), buffer), m_voices.end());
}

int CAudioMixer::VoiceCount() const
{
    std::lock_guard guard(m_lock);
    return static_cast<int>(m_voices.size());
}

void CAudioMixer::SetRate(uint32_t rate)
{
    std::lock_guard guard(m_lock);
    // Zero is ignored because Mix divides by the rate.
    if (rate) m_rate = rate;
}

void CAudioMixer::Mix(int16_t* out, uint32_t frames)
{
    std::lock_guard guard(m_lock);
    m_sum.assign(static_cast<size_t>(frames) * 2, 0);
    for (AudioBuffer* v : m_voices) {
        if (!v->m_playing || v->m_locked) continue;
        const uint64_t count = v->m_frames.size() / 2;
        if (count == 0) {
            v->m_playing = false;
            continue;
        }
        const uint64_t end = count << 32;
        // Source frames per output frame in 32.32 fixed point: 22050 Hz into 44100 Hz steps by
        // half a frame.
        const uint64_t step = (static_cast<uint64_t>(v->m_frequency) << 32) / m_rate;
        const int16_t* src = v->m_frames.data();
        for (uint32_t i = 0; i < frames; ++i) {
            if (v->m_position >= end) {
                if (!v->m_looping) {
                    v->m_playing = false;
                    v->m_position = 0;
                    break;
                }
                // Modulo rather than one subtraction, because a step can be longer than a very
                // short buffer.
                v->m_position %= end;
            }
            const uint64_t index = v->m_position >> 32;
            // At the last frame a looping voice blends towards the first one; any other voice
            // holds the last.
            const uint64_t next = index + 1 < count ? index + 1 : (v->m_looping ? 0 : index);
            const float frac = static_cast<float>(v->m_position & 0xFFFFFFFFu) / 4294967296.0f;
            const float l = src[2 * index] + (src[2 * next] - src[2 * index]) * frac;
            const float r = src[2 * index + 1] + (src[2 * next + 1] - src[2 * index + 1]) * frac;
            m_sum[2 * i] += static_cast<int32_t>(std::lround(l * v->m_gainLeft));
            m_sum[2 * i + 1] += static_cast<int32_t>(std::lround(r * v->m_gainRight));
            v->m_position += step;
        }
        // A voice that ran out exactly at the end of the block has finished too.
        if (v->m_playing && !v->m_looping && v->m_position >= end) {
            // Without this, GetStatus would report the voice as playing until the next block.
            v->m_playing = false;
            v->m_position = 0;
        }
    }
    // Clipping waits until all voices are added, so 30000 + 10000 - 20000 comes out as 20000
    // undistorted.
    for (size_t i = 0; i < m_sum.size(); ++i)
        out[i] = static_cast<int16_t>(std::clamp(m_sum[i], -32768, 32767));
}
