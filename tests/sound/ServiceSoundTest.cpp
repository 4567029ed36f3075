// Sound, music and speech of the service object, on the null audio device.
#include "host/services/ResourceScript.h"
#include "host/services/ServiceClientW32.h"
#include "sound/SoundTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>

namespace {

// The index is the number given to PlaySoundEffect, 0 to 26. The null at 4 marks a number inside
// the table that has no sound, which the tests expect to play nothing.
const char* const kEffectFiles[27] = {
    "m09",        "m04",     "m03",         "m02",           nullptr,      "m06",    "m05",
    "m08",        "m10",     "effx01",      "effx02",        "effx03",     "effx04", "effx05",
    "effx06",     "effx07",  "effx08",      "effx09",        "effx10",     "effx11", "emotion",
    "lucky_tile", "levelup", "curtaindrop", "coloredribbon", "poplicense", "effx12",
};

// The scratch folder is declared first, so it is entered before the service exists and is left
// only after the service is gone; relative paths such as "Sound/Regular/..." depend on that. The
// null device runs at 1000 frames a second, so one frame of a test file lasts one millisecond of
// Advance.
class SoundServiceTest : public ::testing::Test {
protected:
    ScratchFolder folder;
    std::unique_ptr<CServiceClientW32> service = std::make_unique<CServiceClientW32>();
    CAudioDevice* device = CAudioDevice::OpenNull(1000);

    // The service only borrows the pointer here; the reference belongs to the fixture, which gives
    // it back in TearDown.
    void SetUp() override { service->m_pDirectSound = device; }
    void TearDown() override
    {
        // What the client releases at its exit.
        std::vector<Handle__> held;
        // The handles are copied out first so that no release runs while the table is being
        // walked.
        for (auto& bucket : service->m_SoundTable)
            for (auto& entry : bucket) held.push_back(entry.hSound);
        for (const Handle__& h : held) service->ReleaseSound(h);
        // The service has to go before the device it points to.
        service.reset();
        device->Release();
    }

    // A 16-bit mono file of n frames (1 ms each) at the path.
    static void Sound(const std::string& path, int frames)
    {
        // Each frame is one two-byte sample, so a sound of n frames gives a buffer of 2 * n bytes,
        // the size the tests compare.
        WriteFile(path, WaveBytes(Mono16(std::vector<int16_t>(frames, 1000))));
    }
    static AudioBuffer* Buffer(Handle__ h)
    {
        // Starting from null lets a handle without data show up as a null buffer, which the tests
        // use to see that a sound has been released.
        void* data = nullptr;
        GetHandleData(h, &data);
        return static_cast<AudioBuffer*>(data);
    }
};

TEST_F(SoundServiceTest, EffectsAndMusicReadTheFilesOfTheirTables)
{
    // File n gets 2 + n frames, so every effect has a size of its own: effect 0 has 2 frames,
    // effect 26 has 28. Music starts at 100 frames and cannot be mistaken for an effect.
    for (int n = 0; n < 27; ++n)
        if (kEffectFiles[n]) Sound(std::string("Sound/Regular/") + kEffectFiles[n] + ".wav", 2 + n);
    const char* music[] = {"bgm01", "bgm02", "bgm03", "m01"};
    for (int n = 0; n < 4; ++n) Sound(std::string("Sound/Regular/") + music[n] + ".wav", 100 + n);

    for (int n = 0; n < 27; ++n) {
        Handle__ h = service->PlaySoundEffect(n);
        if (!kEffectFiles[n]) {
            EXPECT_FALSE(IsValidHandle(h)) << n;
            continue;
        }
        // "m01" is both music 3 and no effect; effect sizes tell the files apart.
        ASSERT_NE(Buffer(h), nullptr) << n;
        // Two bytes a frame: effect 9 has 11 frames and must give 22 bytes.
        EXPECT_EQ(Buffer(h)->Size(), uint32_t(2 * (2 + n))) << n;
        // No Advance comes in between, so even the effect of 2 ms has not run out yet.
        EXPECT_EQ(service->IsPlaying(h), 1) << n;
    }
    for (int n = 0; n < 4; ++n) {
        Handle__ h = service->PlayBGM(n);
        ASSERT_NE(Buffer(h), nullptr) << n;
        EXPECT_EQ(Buffer(h)->Size(), uint32_t(2 * (100 + n))) << n;
    }
    // The gap at 4 must stay silent in the log too; it is not treated as a failed load.
    EXPECT_EQ(folder.ErrorLog(), "");
}

TEST_F(SoundServiceTest, NumbersOutsideTheTablesPlayNothing)
{
    // 4 is the gap in the table, 27 is one past its end and -1 is below its start.
    for (int n : {4, 27, -1}) EXPECT_EQ(service->PlaySoundEffect(n), Handle__()) << n;
    for (int n : {4, -1}) EXPECT_EQ(service->PlayBGM(n), Handle__()) << n;
    // ScriptTables() is shared with other tests, and this name stays there after the test ends.
    ScriptTables().speech[0][0][0] = "a.wav";
    // Each triple puts one index out of range and leaves the others at 0, so a missing check on
    // any one of them shows. Only the first element spells out the tuple type; the braces after it
    // take that type.
    for (auto [g, t, s] : {std::tuple{2, 0, 0}, {0, 4, 0}, {0, 0, 59}, {-1, 0, 0}})
        EXPECT_EQ(service->PlaySpeech(g, t, s), Handle__());
    // An index out of range is turned down without a log line, unlike a phrase in range that has
    // no name, which does reach the loader.
    EXPECT_EQ(folder.ErrorLog(), "");
}

TEST_F(SoundServiceTest, AFileIsReadOnceUntilReleased)
{
    Sound("Sound/Regular/effx01.wav", 10);
    Handle__ first = service->PlaySoundEffect(9);
    ASSERT_TRUE(IsValidHandle(first));
    // With the file gone, the second play can succeed only from the sound already loaded.
    std::filesystem::remove("Sound/Regular/effx01.wav");
    EXPECT_EQ(service->PlaySoundEffect(9), first); // not read again

    service->ReleaseSound(first);
    EXPECT_EQ(Buffer(first), nullptr);
    EXPECT_EQ(service->PlaySoundEffect(9), Handle__());
    // Two lines are expected for one failure: the loader's own, with the path in backslashes, and
    // below it the one of the method that called it.
    EXPECT_NE(folder.ErrorLog().find("LoadWAVFile: Fopen(.\\Sound\\Regular\\effx01.wav, fb) fail!"),
              std::string::npos);
    EXPECT_NE(folder.ErrorLog().find("CServiceClientW32::PlaySoundEffect: LoadWAVFile("),
              std::string::npos);

    Sound("Sound/Regular/effx01.wav", 10);
    Handle__ again = service->PlaySoundEffect(9);
    ASSERT_TRUE(IsValidHandle(again));
    // The new load gets a new handle, so a copy of the old one kept somewhere does not come to
    // mean the new sound.
    EXPECT_NE(again, first);
}

TEST_F(SoundServiceTest, MusicLoopsStopsAndResumes)
{
    Sound("Sound/Regular/bgm02.wav", 100);
    Handle__ h = service->PlayBGM(1);
    // The file lasts 100 ms, so 1030 ms are ten full rounds and 30 frames of the eleventh. At two
    // bytes a frame, the position after the stop is 60.
    device->Advance(1030);
    EXPECT_EQ(service->IsPlaying(h), 1);
    service->StopSound(h);
    EXPECT_EQ(service->IsPlaying(h), 0);
    uint32_t stopped = 0, ignored = 0;
    Buffer(h)->GetCurrentPosition(&stopped, &ignored);
    EXPECT_EQ(stopped, 60u); // 30 frames in

    // Playing music that is already loaded gives the same handle and goes on from the stopped
    // position; a rewind would make the next comparison fail with 0.
    EXPECT_EQ(service->PlayBGM(1), h);
    uint32_t resumed = 0;
    Buffer(h)->GetCurrentPosition(&resumed, &ignored);
    EXPECT_EQ(resumed, stopped);
    EXPECT_EQ(service->IsPlaying(h), 1);
}

TEST_F(SoundServiceTest, AnEffectEndsAndPlaysAgainFromTheStart)
{
    Sound("Sound/Regular/m09.wav", 20);
    Handle__ h = service->PlaySoundEffect(0);
    EXPECT_EQ(service->IsPlaying(h), 1);
    // 20 frames last exactly 20 ms, so the sound must count as ended at its very last frame, not
    // one step later.
    device->Advance(20);
    EXPECT_EQ(service->IsPlaying(h), 0);

    // The 1 asks for looping: 50 ms are two and a half rounds of 20 ms, and a single play would
    // have ended long before.
    service->PlaySound_(h, 1);
    device->Advance(50);
    EXPECT_EQ(service->IsPlaying(h), 1);
    // The 0 takes the looping away again. The loop stands 10 frames in, and 20 ms are enough to
    // reach the end from there or from the start.
    service->PlaySound_(h, 0);
    device->Advance(20);
    EXPECT_EQ(service->IsPlaying(h), 0);
}

TEST_F(SoundServiceTest, SpeechPlaysTheNameOfTheSpeechTable)
{
    Sound("Sound/ChineseTrad/f2_58.wav", 6);
    // NumbersOutsideTheTablesPlayNothing leaves a name at 0, 0, 0 in the shared tables. Without
    // the clearing, the last step here would depend on which tests ran before.
    ScriptTables().Clear();
    ScriptTables().speech[1][2][58] = "f2_58.wav";
    Handle__ h = service->PlaySpeech(1, 2, 58);
    ASSERT_NE(Buffer(h), nullptr);
    EXPECT_EQ(Buffer(h)->Size(), 12u);
    EXPECT_EQ(Buffer(h)->GetStatus(), uint32_t(AUDIO_STATUS_PLAYING)); // once, not looping

    // A phrase without a name: the folder itself is not a sound.
    EXPECT_EQ(service->PlaySpeech(0, 0, 0), Handle__());
    // The indices are in range, so the loader is called and its failure is logged.
    EXPECT_NE(folder.ErrorLog().find("CServiceClientW32::PlaySpeech: LoadWAVFile("),
              std::string::npos);
}

TEST_F(SoundServiceTest, WithoutADeviceNothingPlaysAndNothingBreaks)
{
    // The file exists, so the missing device is the only reason left for the load to fail.
    Sound("Sound/Regular/bgm01.wav", 10);
    // Only the service loses the pointer; the fixture keeps its own and still releases the device
    // in TearDown.
    service->m_pDirectSound = nullptr;
    Handle__ h = service->PlayBGM(0);
    EXPECT_EQ(h, Handle__());
    // The handle from the failed play goes through each call, as a caller that ignores the failure
    // would do.
    service->StopSound(h);
    service->PlaySound_(h, 1);
    service->ReleaseSound(h);
    EXPECT_EQ(service->IsPlaying(h), 0);
    EXPECT_NE(folder.ErrorLog().find("LoadWAVFile: CreateDSoundBuffer("), std::string::npos);
    // "(nil)" is how glibc prints a null pointer with %p, so this text holds only for a C library
    // that does the same.
    EXPECT_NE(folder.ErrorLog().find("CServiceClientW32::PlayBGM: LoadWAVFile((nil), (nil), "
                                     ".\\Sound\\Regular\\bgm01.wav) fail!"),
              std::string::npos);
}

// ---- The wave loader ----

struct HeaderCase {
    const char* name;
    WaveFormat format;
    size_t cut;          // bytes written (0: all)
    const char* logLine; // expected start of the log line, null when it loads
    uint16_t channels;   // of the buffer made
    // Bytes in the buffer made, which can be fewer than in the file: 48 bytes of six-channel
    // frames are 4 frames of 12 bytes and become 4 stereo frames of 4 bytes, 16 in all.
    uint32_t size;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// HeaderCase. Without it, a failing case would be shown as raw bytes.
void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }

class WaveHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

// The size claimed in the header and the number of bytes written are separate, so that a case can
// make them disagree.
WaveFormat WaveOf(uint16_t channels, uint32_t rate, uint16_t bits, uint16_t align, uint32_t size,
                  size_t bytes)
{
    WaveFormat s;
    s.channels = channels;
    s.rate = rate;
    s.bits = bits;
    s.blockAlign = align;
    s.dataSize = size;
    s.data.assign(bytes, 0x40);
    return s;
}

TEST_P(WaveHeaderTest, LoadsOrFailsWithItsLine)
{
    const HeaderCase& c = GetParam();
    ScratchFolder folder;
    auto bytes = WaveBytes(c.format);
    // The cut applies to the finished file. At 43 bytes the 44-byte header is one byte short, and
    // no sample data is left.
    if (c.cut) bytes.resize(c.cut);
    WriteFile(folder.Path() + "/w.wav", bytes);
    CAudioDevice* device = CAudioDevice::OpenNull(1000);
    AudioBuffer* buffer = nullptr;
    // The path has a backslash although the file was written with a slash, so the loader's path
    // conversion is part of each case.
    const int ok = LoadWAVFile(device, &buffer, ".\\w.wav");
    if (!c.logLine) {
        ASSERT_EQ(ok, 1) << folder.ErrorLog();
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(buffer->Format().channels, c.channels);
        EXPECT_EQ(buffer->Size(), c.size);
        EXPECT_EQ(folder.ErrorLog(), "");
        buffer->Release();
    } else {
        EXPECT_EQ(ok, 0);
        EXPECT_EQ(buffer, nullptr);
        EXPECT_NE(folder.ErrorLog().find(c.logLine), std::string::npos) << folder.ErrorLog();
    }
    // No voice may stay in the mixer, neither after the release of a good buffer nor after a load
    // that failed halfway.
    EXPECT_EQ(device->Mixer().VoiceCount(), 0);
    device->Release();
}

// The first three cases load. The next three run out of bytes while reading: a short header, then
// data sizes of 0xFFFFFFF0 and 32 with only 16 bytes present. The last five are read in full and
// refused when the buffer is made. BlockAlignWrong claims 2 bytes a frame where two 16-bit
// channels need 4, while TwentyFourBits is consistent in itself (5 frames of 3 bytes), so the bit
// depth alone is refused.
INSTANTIATE_TEST_SUITE_P(
    Headers, WaveHeaderTest,
    ::testing::Values(HeaderCase{"Mono8", WaveOf(1, 8000, 8, 1, 16, 16), 0, nullptr, 1, 16},
                      HeaderCase{"Stereo16", WaveOf(2, 22050, 16, 4, 16, 16), 0, nullptr, 2, 16},
                      HeaderCase{"SixChannelsPlayTheFirstTwo", WaveOf(6, 8000, 16, 12, 48, 48), 0,
                                 nullptr, 2, 16},
                      HeaderCase{"ShorterThanTheHeader", WaveOf(1, 8000, 8, 1, 16, 16), 43,
                                 "LoadWAVFile: fread(", 0, 0},
                      HeaderCase{"DataBeyondTheFile", WaveOf(1, 8000, 8, 1, 0xFFFFFFF0u, 16), 0,
                                 "LoadWAVFile: fread(", 0, 0},
                      HeaderCase{"DataCutShort", WaveOf(1, 8000, 8, 1, 32, 16), 0,
                                 "LoadWAVFile: fread(", 0, 0},
                      HeaderCase{"NoChannels", WaveOf(0, 8000, 8, 1, 16, 16), 0,
                                 "LoadWAVFile: CreateDSoundBuffer(", 0, 0},
                      HeaderCase{"BlockAlignWrong", WaveOf(2, 8000, 16, 2, 16, 16), 0,
                                 "LoadWAVFile: CreateDSoundBuffer(", 0, 0},
                      HeaderCase{"TwentyFourBits", WaveOf(1, 8000, 24, 3, 15, 15), 0,
                                 "LoadWAVFile: CreateDSoundBuffer(", 0, 0},
                      HeaderCase{"RateZero", WaveOf(1, 0, 8, 1, 16, 16), 0,
                                 "LoadWAVFile: CreateDSoundBuffer(", 0, 0},
                      HeaderCase{"NoData", WaveOf(1, 8000, 8, 1, 0, 0), 0,
                                 "LoadWAVFile: CreateDSoundBuffer(", 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WaveLoader, SixChannelFramesKeepTheirFirstTwoChannels)
{
    ScratchFolder folder;
    // 24 bytes at 12 a frame are two frames. The data starts empty and is filled by the loop.
    WaveFormat s = WaveOf(6, 1000, 16, 12, 24, 0);
    for (int16_t v : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}) {
        // Low byte first; the values are below 256, so the high byte is 0.
        s.data.push_back(uint8_t(v));
        s.data.push_back(0);
    }
    WriteFile("six.wav", WaveBytes(s));
    CAudioDevice* device = CAudioDevice::OpenNull(1000);
    AudioBuffer* buffer = nullptr;
    ASSERT_EQ(LoadWAVFile(device, &buffer, "six.wav"), 1);
    buffer->Play(0);
    std::vector<int16_t> out(4);
    // File and device both run at 1000, so two frames in give two stereo frames out. The second
    // frame starts at sample 7; a loader that cut the data without regard to frames would give 3
    // and 4 there.
    device->Mix(out.data(), 2);
    EXPECT_EQ(out, (std::vector<int16_t>{1, 2, 7, 8}));
    buffer->Release();
    device->Release();
}

// ---- Opening the device ----

// Sets environment variables for one scope and puts the old values back.
class EnvScope {
public:
    // A null value removes the variable. The old value is copied into a string before the change,
    // because the pointer from getenv may not survive setenv.
    void Set(const char* name, const char* value)
    {
        const char* old = std::getenv(name);
        m_saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvScope()
    {
        // Going backwards matters when a name is set twice: the last entry restores the value in
        // between, and the first entry then restores the original.
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            // An empty optional means the variable did not exist, which is not the same as an
            // empty value.
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

TEST(SoundDevice, TheDesktopDeviceOpensOnSdlsDummyDriver)
{
    EnvScope env;
    // A backend set in the shell running the tests would otherwise decide which device is opened.
    env.Set("TILMORA_BACKEND", nullptr);
    env.Set("SDL_AUDIODRIVER", "dummy");
    CAudioDevice* device = nullptr;
    ASSERT_EQ(CreateDirecSoundObject(&device, nullptr), 1);
    ASSERT_NE(device, nullptr);
    EXPECT_FALSE(device->IsNull());
    EXPECT_GT(device->Rate(), 0u);
    AudioBuffer* buffer = nullptr;
    // 4410 bytes at 2 a frame are 2205 frames, a tenth of a second at 22050.
    ASSERT_TRUE(device->CreateSoundBuffer({{1, 22050, 16, 2}, 4410}, &buffer));
    buffer->Play(AUDIO_PLAY_LOOPING);
    buffer->Stop();
    device->Release(); // the buffer outlives the device
    // After the device has gone, the buffer must still answer, as not playing, and still take its
    // Release.
    EXPECT_EQ(buffer->GetStatus(), 0u);
    buffer->Release();
}

TEST(SoundDevice, NoDeviceIsAFailureWithItsLine)
{
    ScratchFolder folder;
    EnvScope env;
    env.Set("TILMORA_BACKEND", nullptr);
    env.Set("SDL_AUDIODRIVER", "no-such-driver");
    // A pointer that is not null shows that the failure itself writes null and does not just leave
    // the variable alone.
    CAudioDevice* device = reinterpret_cast<CAudioDevice*>(1);
    EXPECT_EQ(CreateDirecSoundObject(&device, nullptr), 0);
    EXPECT_EQ(device, nullptr);
    // The text stops at "0x" because the address after it differs from run to run.
    EXPECT_NE(folder.ErrorLog().find("CreateDirecSoundObject: DirectSoundCreate(NULL, 0x"),
              std::string::npos);
}

TEST(SoundDevice, TheHeadlessBackendGivesTheNullDevice)
{
    EnvScope env;
    env.Set("TILMORA_BACKEND", "headless");
    CAudioDevice* device = nullptr;
    ASSERT_EQ(CreateDirecSoundObject(&device, nullptr), 1);
    EXPECT_TRUE(device->IsNull());
    device->Release();
}

// ---- The table of registered sounds ----

TEST_F(SoundServiceTest, BucketsComeFromTheFirstByteOfTheFileName)
{
    // The byte counts as unsigned: 0xA4 is 164 and gives bucket 14, where a signed char would give
    // a negative index.
    EXPECT_EQ(SoundBucketOf(".\\Sound\\Regular\\\xA4x.wav"), 0xA4 % 50);
    EXPECT_EQ(SoundBucketOf(".\\Sound\\Regular\\effx01.wav"), 'e' % 50);
    EXPECT_EQ(SoundBucketOf("noext"), 'n' % 50);
    // No file name means no bucket. The -1 must be checked before it is used as an index, and
    // RegSound turns such a path down below.
    EXPECT_EQ(SoundBucketOf(".\\Sound\\ChineseTrad\\"), -1);
    EXPECT_EQ(SoundBucketOf(".\\dir\\.wav"), -1);
    EXPECT_EQ(SoundBucketOf(nullptr), -1);
}

TEST_F(SoundServiceTest, RegisterQueryAndUnregister)
{
    Handle__ a, b;
    ASSERT_FALSE(HANDLE_FAILED(CreateHandle(&a)));
    ASSERT_FALSE(HANDLE_FAILED(CreateHandle(&b)));
    // 'd' and '2' share bucket 0.
    EXPECT_EQ(service->RegSound("x\\d.wav", a), 1);
    EXPECT_EQ(service->RegSound("x\\2.wav", b), 1);
    EXPECT_EQ(service->RegSound("x\\2.wav", a), 0); // a path once
    EXPECT_EQ(service->RegSound("x\\e.wav", Handle__()), 0);
    EXPECT_EQ(service->RegSound(nullptr, a), 0);
    EXPECT_EQ(service->RegSound("x\\", a), 0);

    Handle__ found;
    EXPECT_EQ(service->QuerySound("x\\d.wav", &found), 1);
    EXPECT_EQ(found, a);
    EXPECT_EQ(service->QuerySound("x\\2.wav", &found), 1);
    EXPECT_EQ(found, b);
    // 'D' is 68 and falls into bucket 18, so this lookup does not even reach the entries of bucket
    // 0.
    EXPECT_EQ(service->QuerySound("x\\D.wav", &found), 0); // letter case counts
    EXPECT_EQ(service->QuerySound(nullptr, &found), 0);

    // Removal goes by handle and must leave the other entry of the same bucket in place.
    EXPECT_EQ(service->UnregSound(a), 1);
    EXPECT_EQ(service->QuerySound("x\\d.wav", &found), 0);
    EXPECT_EQ(service->QuerySound("x\\2.wav", &found), 1);
    EXPECT_EQ(service->UnregSound(Handle__()), 0);
    service->ReleaseSound(Handle__()); // nothing
    // This handle is no longer in the table, so TearDown would not find it; it has to be released
    // here.
    service->ReleaseSound(a);
    service->ReleaseSound(b);
}

} // namespace

namespace {

// The generated installation's sounds are files this loader takes: music and every effect.
TEST(InstalledSounds, EveryMusicAndEffectOfTheDataSetLoads)
{
    const std::string data = ZARN_BUILD_DIR "/data";
    if (!std::filesystem::exists(data + "/Sound/Regular")) GTEST_SKIP() << "no installation tree";
    const std::string previous = std::filesystem::current_path().string();
    // The service opens its sounds by paths relative to the current folder, so the data folder
    // must be current while they load.
    std::filesystem::current_path(data);
    auto service = std::make_unique<CServiceClientW32>();
    service->m_pDirectSound = CAudioDevice::OpenNull();
    std::vector<Handle__> handles;
    for (int n = 0; n < 4; ++n) handles.push_back(service->PlayBGM(n));
    for (int n = 0; n < 27; ++n)
        if (n != 4) handles.push_back(service->PlaySoundEffect(n));
    std::filesystem::current_path(previous);
    // Entries 0 to 3 are music and 4 to 7 are effects 0 to 3. From 8 on, the gap shifts the count,
    // so a failure at i means effect i - 3.
    for (size_t i = 0; i < handles.size(); ++i) EXPECT_TRUE(IsValidHandle(handles[i])) << i;
    // There is no fixture here, so the sounds and then the device are released by hand, in that
    // order.
    for (const Handle__& h : handles) service->ReleaseSound(h);
    service->m_pDirectSound->Release();
}

} // namespace
