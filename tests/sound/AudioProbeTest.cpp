// A machine without a sound card: the desktop audio start finds no output device, writes nothing
// on the terminal, leaves one line in the error file, and the program goes on without sound.
// The sound system is made to see no device at all by an empty ALSA configuration, so the case
// is the same on a machine that has one.
#include "SoundTestSupport.h"

#include "host/WinMain.h"
#include "platform/AudioDevice.h"

#include <gmock/gmock.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

using ::testing::HasSubstr;

namespace {

// Sets one environment variable (nullopt: unsets it) and puts the former value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : m_name(name)
    {
        if (const char* old = std::getenv(name)) m_old = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// What the process writes on its standard error while the object lives.
class CCaptureStderr {
public:
    explicit CCaptureStderr(const std::string& path) : m_path(path)
    {
        fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        dup2(fd, STDERR_FILENO);
        close(fd);
    }
    ~CCaptureStderr() { Stop(); }
    std::string Stop()
    {
        if (m_saved >= 0) {
            fflush(stderr);
            dup2(m_saved, STDERR_FILENO);
            close(m_saved);
            m_saved = -1;
        }
        std::ifstream in(m_path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::string m_path;
    int m_saved = -1;
};

class AudioProbeTest : public ::testing::Test {
protected:
    void SetUp() override { WriteFile(folder.Path() + "/empty-alsa.conf", {}); }

    ScratchFolder folder;
};

TEST_F(AudioProbeTest, NoSoundDeviceGivesOneErrorLineAndSilenceAndTheGameGoesOnWithoutSound)
{
    ScopedEnv backend("TILMORA_BACKEND", std::nullopt); // the desktop device, not the null one
    ScopedEnv driver("SDL_AUDIODRIVER", "alsa");
    ScopedEnv config("ALSA_CONFIG_PATH", folder.Path() + "/empty-alsa.conf");

    std::string error;
    CCaptureStderr capture(folder.Path() + "/stderr.txt");
    CAudioDevice* device = CAudioDevice::Open(&error);
    std::string terminal = capture.Stop();
    if (error.find("not available") != std::string::npos)
        GTEST_SKIP() << "this SDL has no ALSA driver: " << error;
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(device->IsNull()) << "nothing is heard, and sounds can still be made";
    AudioBuffer* buffer = nullptr;
    EXPECT_TRUE(device->CreateSoundBuffer({AudioFormat{1, 11025, 16, 2}, 400}, &buffer));
    if (buffer) buffer->Release();
    device->Release();
    EXPECT_EQ(error, "no sound output device");
    EXPECT_EQ(terminal, "") << "the sound system's own complaints reach the terminal";

    // The program's audio start: one line, and the game goes on with the silent device.
    CCaptureStderr again(folder.Path() + "/stderr2.txt");
    EXPECT_EQ(InitDirectSound(nullptr), 0);
    EXPECT_EQ(again.Stop(), "");
    std::string log = folder.ErrorLog();
    EXPECT_THAT(log, HasSubstr("InitDirectSound: no audio device: no sound output device; the game "
                               "runs without sound\r\n"));
    EXPECT_EQ(log.find("InitDirectSound"), log.rfind("InitDirectSound")) << "one line";
}

} // namespace
