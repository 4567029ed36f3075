// The mixer's voice semantics on the null device, whose clock the tests drive.
#include "platform/AudioDevice.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Both deleters call Release, the way these objects are given back. Buffers are locals of a test
// body, so they go before the device, which belongs to the fixture.
struct DeviceDeleter {
    void operator()(CAudioDevice* d) const { d->Release(); }
};
struct BufferDeleter {
    void operator()(AudioBuffer* b) const { b->Release(); }
};
using BufferPtr = std::unique_ptr<AudioBuffer, BufferDeleter>;

class MixerTest : public ::testing::Test {
protected:
    // 1000 frames per second: one frame per millisecond of the null device's clock.
    std::unique_ptr<CAudioDevice, DeviceDeleter> device{CAudioDevice::OpenNull(1000)};

    BufferPtr Mono(const std::vector<int16_t>& samples, uint32_t rate = 1000)
    {
        AudioBufferDesc desc;
        // The format is channels, rate, bits and bytes per frame: one channel of 16 bits makes 2.
        // The buffer size is in bytes, hence twice the number of samples.
        desc.format = {1, rate, 16, 2};
        desc.size = uint32_t(samples.size() * 2);
        AudioBuffer* buffer = nullptr;
        EXPECT_TRUE(device->CreateSoundBuffer(desc, &buffer));
        void *p1, *p2;
        uint32_t n1, n2;
        // The cursor of a new buffer is at 0, so a lock of the full size comes back as one part
        // and the second is empty.
        EXPECT_TRUE(buffer->Lock(0, desc.size, &p1, &n1, &p2, &n2, AUDIO_LOCK_FROMWRITECURSOR));
        EXPECT_EQ(n1, desc.size);
        EXPECT_EQ(n2, 0u);
        std::memcpy(p1, samples.data(), n1);
        EXPECT_TRUE(buffer->Unlock(p1, n1, p2, n2));
        return BufferPtr(buffer);
    }

    // Left channel of the next frames.
    std::vector<int16_t> Left(uint32_t frames)
    {
        // Mixed output is stereo with the sides interleaved, so frame i has its left sample at 2 *
        // i. Mixing also moves the voices on, and the next call returns the frames that follow.
        std::vector<int16_t> out(frames * 2);
        device->Mix(out.data(), frames);
        std::vector<int16_t> left(frames);
        for (uint32_t i = 0; i < frames; ++i) left[i] = out[2 * i];
        return left;
    }

    // The position is in bytes, not frames: after 3 frames of 16-bit mono it reads 6.
    static uint32_t Position(AudioBuffer& b)
    {
        uint32_t play = 0, write = 0;
        b.GetCurrentPosition(&play, &write);
        return play;
    }
};

std::vector<int16_t> Ramp(int n, int start = 1)
{
    std::vector<int16_t> v(n);
    for (int i = 0; i < n; ++i) v[i] = int16_t(start + i);
    return v;
}

TEST_F(MixerTest, TwoVoicesAddAndClip)
{
    auto a = Mono({1000, 30000, -30000, 5});
    auto b = Mono({2000, 30000, -30000, 0, 0, 7});
    a->Play(0);
    b->Play(0);
    // Sums are clipped and do not wrap: 30000 + 30000 becomes 32767 and the negative pair -32768.
    // From the fifth frame on the first sound is over and the second is heard alone.
    EXPECT_EQ(Left(6), (std::vector<int16_t>{3000, 32767, -32768, 5, 0, 7}));
    EXPECT_EQ(a->GetStatus(), 0u);
    EXPECT_EQ(b->GetStatus(), 0u);
}

TEST_F(MixerTest, MonoIsHeardOnBothChannelsAndStereoKeepsItsSides)
{
    auto mono = Mono({100, 0});
    mono->Play(0);
    std::vector<int16_t> out(2);
    device->Mix(out.data(), 1);
    EXPECT_EQ(out, (std::vector<int16_t>{100, 100}));

    AudioBufferDesc desc;
    desc.format = {2, 1000, 8, 2};
    desc.size = 4;
    AudioBuffer* raw = nullptr;
    ASSERT_TRUE(device->CreateSoundBuffer(desc, &raw));
    BufferPtr stereo(raw);
    void *p1, *p2;
    uint32_t n1, n2;
    ASSERT_TRUE(stereo->Lock(0, 4, &p1, &n1, &p2, &n2, AUDIO_LOCK_ENTIREBUFFER));
    // 8-bit samples are unsigned with silence at 0x80. Less 128 and times 256, 0x81 gives 256,
    // 0xFF gives 32512 and 0x00 gives -32768.
    const uint8_t bytes[] = {0x80 + 1, 0x80 - 1, 0xFF, 0x00};
    std::memcpy(p1, bytes, 4);
    stereo->Unlock(p1, n1, p2, n2);
    stereo->Play(0);
    out.assign(4, 0);
    device->Mix(out.data(), 2);
    EXPECT_EQ(out, (std::vector<int16_t>{256, -256, 127 * 256, -128 * 256}));
}

TEST_F(MixerTest, PlayWhilePlayingContinuesWithoutRestart)
{
    auto a = Mono(Ramp(10));
    a->Play(0);
    EXPECT_EQ(Left(3), (std::vector<int16_t>{1, 2, 3}));
    a->Play(0);
    EXPECT_EQ(Position(*a), 6u);
    EXPECT_EQ(Left(2), (std::vector<int16_t>{4, 5}));
}

TEST_F(MixerTest, StopPausesAndPlayResumes)
{
    auto a = Mono(Ramp(10));
    a->Play(AUDIO_PLAY_LOOPING);
    Left(4);
    a->Stop();
    EXPECT_EQ(a->GetStatus(), 0u);
    EXPECT_EQ(Left(3), (std::vector<int16_t>{0, 0, 0}));
    // Stopping keeps the place: 4 frames of 2 bytes make 8, and the three silent frames did not
    // move it. The next Play therefore goes on with sample 5.
    EXPECT_EQ(Position(*a), 8u);
    a->Play(0);
    EXPECT_EQ(Left(2), (std::vector<int16_t>{5, 6}));
}

TEST_F(MixerTest, NaturalEndStopsAndRewinds)
{
    auto a = Mono(Ramp(4));
    a->Play(0);
    EXPECT_EQ(Left(6), (std::vector<int16_t>{1, 2, 3, 4, 0, 0}));
    EXPECT_EQ(a->GetStatus(), 0u);
    // The end of the sound puts the position back to 0, unlike Stop, so the second Play starts
    // from the first sample.
    EXPECT_EQ(Position(*a), 0u);
    a->Play(0);
    EXPECT_EQ(Left(2), (std::vector<int16_t>{1, 2}));
}

TEST_F(MixerTest, EndingExactlyAtTheBlockEndAlsoRewinds)
{
    auto a = Mono(Ramp(4));
    a->Play(0);
    // Four frames are asked of a four-frame sound. The end has to be noticed within this call, not
    // in the next one that finds nothing left.
    Left(4);
    EXPECT_EQ(a->GetStatus(), 0u);
    EXPECT_EQ(Position(*a), 0u);
}

TEST_F(MixerTest, LoopWrapsUntilStopped)
{
    auto a = Mono(Ramp(3));
    a->Play(AUDIO_PLAY_LOOPING);
    EXPECT_EQ(a->GetStatus(), uint32_t(AUDIO_STATUS_PLAYING | AUDIO_STATUS_LOOPING));
    EXPECT_EQ(Left(7), (std::vector<int16_t>{1, 2, 3, 1, 2, 3, 1}));
    device->Advance(10000);
    EXPECT_NE(a->GetStatus() & AUDIO_STATUS_PLAYING, 0u);
    // The latest play decides: played once more without looping, it ends at its end.
    a->Play(0);
    // The voice has run 7 + 10000 = 10007 frames, which is 2 into the three-frame loop. One frame
    // is left, so 3 milliseconds reach the end.
    device->Advance(3);
    EXPECT_EQ(a->GetStatus(), 0u);
}

TEST_F(MixerTest, SoundLongerThanTheMixBlockRunsAcrossBlocks)
{
    auto a = Mono(Ramp(2500));
    a->Play(0);
    std::vector<int16_t> heard;
    // Two blocks cover 2048 of the 2500 frames. The third plays the last 452 and ends, so the
    // status is 0 only after it.
    for (int block = 0; block < 3; ++block) {
        auto part = Left(1024);
        heard.insert(heard.end(), part.begin(), part.end());
        EXPECT_EQ(a->GetStatus() != 0, block < 2) << block;
    }
    EXPECT_EQ(std::vector<int16_t>(heard.begin(), heard.begin() + 2500), Ramp(2500));
    EXPECT_EQ(heard[2500], 0);
}

TEST_F(MixerTest, AdvanceMovesThePlayPositionByTheClock)
{
    auto a = Mono(std::vector<int16_t>(5000, 1));
    a->Play(0);
    device->Advance(250);
    EXPECT_EQ(Position(*a), 500u); // 250 frames of 2 bytes
    device->Advance(5000);
    EXPECT_EQ(a->GetStatus(), 0u);
}

TEST_F(MixerTest, BufferAtHalfTheRateIsResampled)
{
    auto a = Mono({100, 300}, 500);
    a->Play(0);
    // At half the rate a source frame spans two output frames. The one between 100 and 300 is
    // their mean, 200, and the last sample is held because none follows it.
    EXPECT_EQ(Left(4), (std::vector<int16_t>{100, 200, 300, 300}));
}

TEST_F(MixerTest, VolumeAndPanAttenuate)
{
    auto a = Mono(std::vector<int16_t>(8, 10000));
    a->Play(AUDIO_PLAY_LOOPING);
    ASSERT_TRUE(a->SetVolume(-600)); // -6 dB: about half
    std::vector<int16_t> out(2);
    device->Mix(out.data(), 1);
    // Volume is in hundredths of a decibel: 10 to the power -600/2000 is about 0.5012, which makes
    // 5012 of 10000.
    EXPECT_NEAR(out[0], 5012, 2);
    ASSERT_TRUE(a->SetVolume(0));
    ASSERT_TRUE(a->SetPan(AUDIO_PAN_RIGHT));
    device->Mix(out.data(), 1);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 10000);
    // 0 is full volume and the upper limit, so a sound cannot be made louder than its samples. A
    // pan of -10001 is refused in the same way.
    EXPECT_FALSE(a->SetVolume(1));
    EXPECT_FALSE(a->SetPan(-10001));
}

TEST_F(MixerTest, LockPastTheEndWrapsIntoTwoParts)
{
    auto a = Mono(Ramp(8));
    // The buffer has 16 bytes. A lock of 8 from byte 12 gets the 4 up to the end and then 4 from
    // the start.
    ASSERT_TRUE(a->SetCurrentPosition(12));
    void *p1, *p2;
    uint32_t n1, n2;
    ASSERT_TRUE(a->Lock(0, 8, &p1, &n1, &p2, &n2, AUDIO_LOCK_FROMWRITECURSOR));
    EXPECT_EQ(n1, 4u);
    EXPECT_EQ(n2, 4u);
    EXPECT_FALSE(a->Lock(0, 2, &p1, &n1, &p2, &n2, 0)); // already locked
    a->Unlock(p1, n1, p2, n2);
    // 17 bytes are one more than the buffer holds. The Unlock before it matters: a buffer still
    // locked would be refused for that reason instead.
    EXPECT_FALSE(a->Lock(0, 17, &p1, &n1, &p2, &n2, 0));
}

TEST_F(MixerTest, FormatsABufferCannotHaveAreRefused)
{
    // Each row breaks one rule. The fourth, for instance, claims 2 bytes per frame where two
    // 16-bit channels need 4, and the sixth has room for a single frame.
    struct Case {
        AudioFormat format;
        uint32_t size;
    } cases[] = {
        {{0, 1000, 16, 0}, 16},   {{3, 1000, 16, 6}, 16}, {{1, 1000, 24, 3}, 16},
        {{2, 1000, 16, 2}, 16},   {{1, 0, 16, 2}, 16},    {{1, 1000, 16, 2}, 2},
        {{1, 300000, 16, 2}, 16},
    };
    for (const Case& c : cases) {
        // The pointer starts as a non-null value to show that a refused call sets it to null and
        // does not leave it alone.
        AudioBuffer* buffer = reinterpret_cast<AudioBuffer*>(1);
        EXPECT_FALSE(device->CreateSoundBuffer({c.format, c.size}, &buffer));
        EXPECT_EQ(buffer, nullptr);
    }
    EXPECT_EQ(device->Mixer().VoiceCount(), 0);
}

TEST_F(MixerTest, MixingThreadAndCallerThreadShareVoicesSafely)
{
    std::atomic<bool> stop{false};
    std::thread mixer([&] {
        std::vector<int16_t> out(256);
        while (!stop) device->Mix(out.data(), 128);
    });
    // Each round makes, plays, stops and releases a buffer while the other thread may be mixing
    // it. Odd rounds loop and even ones do not, so voices that end by themselves are covered too.
    for (int i = 0; i < 300; ++i) {
        auto a = Mono(Ramp(64));
        a->Play(i % 2 ? uint32_t(AUDIO_PLAY_LOOPING) : 0u);
        a->GetStatus();
        a->Stop();
    }
    stop = true;
    // The thread uses the fixture's device, so it must have ended before the voices are counted
    // and the device is released.
    mixer.join();
    EXPECT_EQ(device->Mixer().VoiceCount(), 0);
}

} // namespace
