// Sound, music and speech: every sound is a wave file read whole into one buffer of the audio
// device and registered under its path, so a file is read once however often it is played.
#include "host/services/ServiceClientW32.h"
#include "host/services/ServiceSound.h"

#include "foundation/ByteOrder.h"
#include "foundation/ErrorLog.h"
#include "foundation/TextException.h"
#include "host/services/FileTable.h"
#include "host/services/ResourceScript.h"
#include "platform/File.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Plays sounds by handle and owns the route from a number to audible output. PlaySpeech, PlayBGM
// and PlaySoundEffect turn their numbers into a file name and hand it to PlayPath, which asks
// QuerySound for a handle and, failing that, has LoadWAVFile fill a new buffer, ties it to a new
// handle and calls RegSound. The returned handle then drives PlaySound_, StopSound, IsPlaying and
// ReleaseSound. The state they share is m_SoundTable and the device in m_pDirectSound, which must
// be opened first because CreateDSoundBuffer refuses a null device.
const char kWaveExt[] = "wav";

// Indexed directly by PlayBGM's nMusic, so the order is part of the interface: 0 gives bgm01 and 3
// gives m01.
const char* const kMusic[] = {"bgm01", "bgm02", "bgm03", "m01"};
// Indexed directly by nEffect, so entries must keep their places. Number 4 has no file: its null
// entry makes PlaySoundEffect return an empty handle, and it must stay so that 5 still means m06
// and 26 still means effx12.
const char* const kEffects[] = {
    "m09",        "m04",     "m03",         "m02",           nullptr,      "m06",    "m05",
    "m08",        "m10",     "effx01",      "effx02",        "effx03",     "effx04", "effx05",
    "effx06",     "effx07",  "effx08",      "effx09",        "effx10",     "effx11", "emotion",
    "lucky_tile", "levelup", "curtaindrop", "coloredribbon", "poplicense", "effx12",
};
// PlayBGM and PlaySoundEffect check their numbers against the literals 4 and 27. These asserts
// stop the build when a table changes size without them.
static_assert(sizeof(kMusic) / sizeof(kMusic[0]) == 4);
static_assert(sizeof(kEffects) / sizeof(kEffects[0]) == 27);

const char* Flag(bool value) { return value ? "True" : "False"; }

// Gives null for an invalid handle and for one whose data cannot be fetched, so callers need a
// single test. The pointer is borrowed: the handle keeps the buffer, and callers must not release
// it.
AudioBuffer* BufferOf(Handle__ hSound)
{
    void* data = nullptr;
    if (!IsValidHandle(hSound) || HANDLE_FAILED(GetHandleData(hSound, &data))) return nullptr;
    return static_cast<AudioBuffer*>(data);
}

// Reads the sample data of a file with more than two channels and keeps its first two.
bool ReadFirstTwoChannels(FILE* file, uint32_t dataSize, uint16_t blockAlign, uint16_t bits,
                          std::vector<uint8_t>* out)
{
    std::vector<uint8_t> data(dataSize);
    // The data is read as one item, so a short read counts as failure and no partial sound is
    // returned. An empty data size skips the read.
    if (dataSize && std::fread(data.data(), dataSize, 1, file) != 1) return false;
    // The division drops an incomplete frame at the end: 1205 bytes at 12 bytes a frame give 100
    // frames.
    const uint32_t frames = dataSize / blockAlign;
    const uint32_t outBlock = 2u * (bits / 8u);
    out->resize(static_cast<size_t>(frames) * outBlock);
    // Channels are interleaved, so the first two stand at the start of each frame. With six 16-bit
    // channels, frame 3 is copied from byte 36 to byte 12, 4 bytes long.
    for (uint32_t i = 0; i < frames; ++i)
        std::memcpy(out->data() + size_t(i) * outBlock, data.data() + size_t(i) * blockAlign,
                    outBlock);
    return true;
}

} // namespace

// ---- The table of registered sounds ----

CAryE_<CList_<SOUND_ENTRY>> MakeSoundTable()
{
    CAryE_<CList_<SOUND_ENTRY>> table;
    // The bucket count must match the modulus in SoundBucketOf. Lookups also test the table's
    // size, so a table without buckets finds nothing instead of being indexed out of range.
    table.Alloc_(SOUND_BUCKET_COUNT);
    return table;
}

int SoundBucketOf(const char* pszPath)
{
    if (!pszPath) return -1;
    char name[files::kMaxFileName];
    files::SplitPath(pszPath, nullptr, nullptr, name, nullptr);
    if (name[0] == 0) return -1;
    // The unsigned cast keeps bytes above 127, as in Big5 names, from giving a negative index.
    // "bgm01" starts with 98 and lands in bucket 48, together with every other name starting with
    // b.
    return static_cast<unsigned char>(name[0]) % SOUND_BUCKET_COUNT;
}

// Returns 1 only when an entry was added. A path already present is refused, so the first handle
// stays and a path has at most one entry.
int CServiceClientW32::RegSound(const char* pszPath, Handle__ hSound)
{
    ZGUARD_BEGIN
    if (!pszPath || !IsValidHandle(hSound)) return 0;
    Handle__ existing;
    if (QuerySound(pszPath, &existing)) return 0;
    const int bucket = SoundBucketOf(pszPath);
    if (bucket < 0 || bucket >= m_SoundTable.Size_()) return 0;
    m_SoundTable[bucket].PushBack(SOUND_ENTRY{hSound, pszPath});
    return 1;
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::RegSound(%s, %s)", LogText(pszPath),
               HandleToString(hSound))
}

// A null or nameless path gets bucket -1 and is answered with 0 before any comparison. On a miss
// *phSound is left untouched, so callers must look at the result first; a null phSound just tests
// for presence.
int CServiceClientW32::QuerySound(const char* pszPath, Handle__* phSound)
{
    ZGUARD_BEGIN
    const int bucket = SoundBucketOf(pszPath);
    if (bucket < 0 || bucket >= m_SoundTable.Size_()) return 0;
    for (const SOUND_ENTRY& entry : m_SoundTable[bucket]) {
        // The full path decides, byte for byte, since a bucket mixes different names and folders.
        // Another spelling or letter case of the same path counts as a different sound.
        if (entry.strPath == pszPath) {
            if (phSound) *phSound = entry.hSound;
            return 1;
        }
    }
    return 0;
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::QuerySound(%s, %s)", LogText(pszPath),
               phSound ? HandleToString(*phSound) : "NULL")
}

// Only the handle is known here, not the path, so every bucket is searched. The result is 1 for
// any valid handle, even if nothing was registered under it; the handle itself is not released.
int CServiceClientW32::UnregSound(Handle__ hSound)
{
    ZGUARD_BEGIN
    if (!IsValidHandle(hSound)) return 0;
    for (CList_<SOUND_ENTRY>& bucket : m_SoundTable)
        bucket.remove_if([&](const SOUND_ENTRY& entry) { return entry.hSound == hSound; });
    return 1;
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::UnregSound(%s)", HandleToString(hSound))
}

// ---- Playing ----

namespace {

// Steps 2 to 4 of playing by number: the registered sound of the path, or the file loaded into a
// new buffer and registered; then started from where it is.
Handle__ PlayPath(CServiceClientW32& service, const char* pszOperation, const char* pszDir,
                  const char* pszName, const char* pszExt, bool loop)
{
    char path[files::kMaxPath];
    service.MakePath(path, nullptr, pszDir, pszName, pszExt);
    Handle__ hSound;
    if (!service.QuerySound(path, &hSound)) {
        // The handle is made before the file is read, so each failure below has to release it
        // again.
        if (HANDLE_FAILED(CreateHandle(&hSound))) return Handle__();
        AudioBuffer* buffer = nullptr;
        if (!LoadWAVFile(service.m_pDirectSound, &buffer, path)) {
            WriteErrorLog("CServiceClientW32::%s: LoadWAVFile(%p, %p, %s) fail!", pszOperation,
                          static_cast<void*>(service.m_pDirectSound), static_cast<void*>(buffer),
                          path);
            ReleaseHandle(hSound);
            return Handle__();
        }
        // From here the handle owns the buffer and frees it through ReleaseSoundBuffer. If
        // attaching fails, nobody owns it yet, so the buffer and the handle are released
        // separately.
        if (HANDLE_FAILED(SetHandleData(hSound, buffer, &ReleaseSoundBuffer))) {
            buffer->Release();
            ReleaseHandle(hSound);
            return Handle__();
        }
        service.RegSound(path, hSound);
    }
    if (AudioBuffer* buffer = BufferOf(hSound))
        buffer->Play(loop ? uint32_t(AUDIO_PLAY_LOOPING) : 0u);
    // Playing the same path again returns the same registered handle, so two callers may share one
    // buffer: stopping or releasing it for one affects the other.
    return hSound;
}

} // namespace

Handle__ CServiceClientW32::PlaySpeech(int nGender, int nTone, int nSpeech)
{
    ZGUARD_BEGIN
    const char* name = SpeechFileName(nGender, nTone, nSpeech);
    // A combination without a speech file yields an empty handle, and nothing is looked up or
    // loaded.
    if (!name) return Handle__();
    return PlayPath(*this, "PlaySpeech", GetSoundLanguagePath(), name, nullptr, false);
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::PlaySpeech(%d, %d, %d)", nGender, nTone, nSpeech)
}

Handle__ CServiceClientW32::PlayBGM(int nMusic)
{
    ZGUARD_BEGIN
    if (nMusic < 0 || nMusic >= 4) return Handle__();
    return PlayPath(*this, "PlayBGM", GetSoundRegularPath(), kMusic[nMusic], kWaveExt, true);
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::PlayBGM(%d)", nMusic)
}

Handle__ CServiceClientW32::PlaySoundEffect(int nEffect)
{
    ZGUARD_BEGIN
    if (nEffect < 0 || nEffect >= 27 || !kEffects[nEffect]) return Handle__();
    return PlayPath(*this, "PlaySoundEffect", GetSoundRegularPath(), kEffects[nEffect], kWaveExt,
                    false);
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::PlaySoundEffect(%d)", nEffect)
}

// Only the value 1 loops; any other value plays once. A handle without a buffer is ignored.
void CServiceClientW32::PlaySound_(Handle__ hSound, int bLoop)
{
    ZGUARD_BEGIN
    if (AudioBuffer* buffer = BufferOf(hSound))
        buffer->Play(bLoop == 1 ? uint32_t(AUDIO_PLAY_LOOPING) : 0u);
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::PlaySound_(%s, %s)", HandleToString(hSound),
               Flag(bLoop))
}

void CServiceClientW32::StopSound(Handle__ hSound)
{
    // Declared before the guard so that the error text at its end can still print it.
    AudioBuffer* buffer = nullptr;
    ZGUARD_BEGIN
    buffer = BufferOf(hSound);
    if (buffer) buffer->Stop();
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::StopSound(%p)", static_cast<void*>(buffer))
}

void CServiceClientW32::ReleaseSound(Handle__ hSound)
{
    ZGUARD_BEGIN
    if (!IsValidHandle(hSound)) return;
    // The table entry goes first, so QuerySound can no longer hand out a handle that is about to
    // be released. The next play of that path reads the file again.
    UnregSound(hSound);
    ReleaseHandle(hSound);
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::ReleaseSound(%s)", HandleToString(hSound))
}

int CServiceClientW32::IsPlaying(Handle__ hSound)
{
    ZGUARD_BEGIN
    AudioBuffer* buffer = BufferOf(hSound);
    return buffer && (buffer->GetStatus() & AUDIO_STATUS_PLAYING) ? 1 : 0;
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::IsPlaying(%s)", HandleToString(hSound))
}

// ---- The device and the wave loader ----

void ReleaseSoundBuffer(void* pBuffer)
{
    if (pBuffer) static_cast<AudioBuffer*>(pBuffer)->Release();
}

int CreateDirecSoundObject(CAudioDevice** ppDevice, void* hWindow)
{
    ZGUARD_BEGIN
    if (!ppDevice) return 0;
    *ppDevice = nullptr;
    CAudioDevice* device = CAudioDevice::Open();
    if (!device) {
        WriteErrorLog("CreateDirecSoundObject: DirectSoundCreate(NULL, %p, NULL) fail!",
                      static_cast<void*>(ppDevice));
        return 0;
    }
    if (!device->SetCooperativeLevel(hWindow, AUDIO_COOPERATIVE_NORMAL)) {
        WriteErrorLog(
            "CreateDirecSoundObject: IDirectSound::SetCooperativeLevel(%p, DSSCL_NORMAL) fail!",
            hWindow);
        // The device is not yet stored in *ppDevice, so it must be released here; the caller sees
        // null on every failure.
        device->Release();
        return 0;
    }
    *ppDevice = device;
    return 1;
    ZGUARD_END(WriteErrorLog, "CreateDirecSoundObject(%p, %p)", static_cast<void*>(ppDevice),
               hWindow)
}

int CreateDSoundBuffer(CAudioDevice* pDevice, AudioBuffer** ppBuffer, int nDataSize, int nRate,
                       int nBits, int nBlockAlign, int bStereo)
{
    ZGUARD_BEGIN
    if (!pDevice || !ppBuffer || nDataSize <= 0 || nRate <= 0 || nBits <= 0 || nBits > 0xFFFF ||
        nBlockAlign <= 0 || nBlockAlign > 0xFFFF)
        return 0;
    // The checks above make the narrowing casts below lossless: bits and block alignment fit 16
    // bits, and size and rate are positive. An empty data size is refused too, so a wave without
    // samples fails to load.
    AudioBufferDesc desc;
    desc.format.channels = bStereo ? 2 : 1;
    desc.format.rate = static_cast<uint32_t>(nRate);
    desc.format.bits = static_cast<uint16_t>(nBits);
    desc.format.blockAlign = static_cast<uint16_t>(nBlockAlign);
    desc.size = static_cast<uint32_t>(nDataSize);
    return pDevice->CreateSoundBuffer(desc, ppBuffer) ? 1 : 0;
    ZGUARD_END(WriteErrorLog, "CreateDSoundBuffer(%p, %p, %d, %d, %d, %d, %s)",
               static_cast<void*>(pDevice), static_cast<void*>(ppBuffer), nDataSize, nRate, nBits,
               nBlockAlign, Flag(bStereo))
}

int LoadWAVFile(CAudioDevice* pDevice, AudioBuffer** ppBuffer, const char* pszPath)
{
    // Every way out after the file was opened closes it and releases a buffer not handed out.
    struct Cleanup {
        UniqueFile file;
        AudioBuffer* buffer = nullptr;
        ~Cleanup()
        {
            if (buffer) buffer->Release();
        }
    } own;
    // These are references into own, so a buffer created through &buffer is at once covered by the
    // cleanup.
    UniqueFile& owned = own.file;
    AudioBuffer*& buffer = own.buffer;
    auto fail = [] { return 0; };
    ZGUARD_BEGIN
    if (!ppBuffer) return 0;
    *ppBuffer = nullptr;
    // Only a regular file is opened: a folder (a path with an empty name) or a named pipe fails
    // like a missing file.
    if (pszPath) owned.reset(OpenFile(pszPath, "rb"));
    FILE* file = owned.get();
    int64_t fileSize = 0;
    if (!IsRegularStream(file, &fileSize)) {
        WriteErrorLog("LoadWAVFile: Fopen(%s, fb) fail!", LogText(pszPath));
        return fail();
    }
    uint8_t header[44];
    if (std::fread(header, sizeof(header), 1, file) != 1) {
        WriteErrorLog("LoadWAVFile: fread(%p, %d, 1, %p) fail!", static_cast<void*>(header),
                      int(sizeof(header)), static_cast<void*>(file));
        return fail();
    }
    // Fields sit at the fixed offsets of the plain header and are little-endian. A file with extra
    // chunks before its samples does not fit this layout.
    const uint16_t channels = LoadLe16(header + 22);
    const uint32_t rate = LoadLe32(header + 24);
    const uint16_t blockAlign = LoadLe16(header + 32);
    const uint16_t bits = LoadLe16(header + 34);
    const uint32_t dataSize = LoadLe32(header + 40);

    // A data size beyond the end of the file cannot be read: refused before any memory is taken.
    const uint64_t available = static_cast<uint64_t>(fileSize) - sizeof(header);
    if (dataSize > available) {
        WriteErrorLog("LoadWAVFile: fread(%p, %d, 1, %p) fail!", static_cast<void*>(nullptr),
                      int(dataSize), static_cast<void*>(file));
        return fail();
    }

    // More than two channels play as their first two: the buffer is stereo with the matching
    // block alignment and holds the first two channels of every frame.
    const bool downmix = channels > 2 && bits % 8 == 0 && blockAlign == channels * (bits / 8);
    const int bufferAlign = downmix ? 2 * (bits / 8) : blockAlign;
    const uint32_t bufferSize =
        downmix ? (dataSize / blockAlign) * uint32_t(bufferAlign) : dataSize;
    // A rate above 0x7FFFFFFF is passed on as 0, which CreateDSoundBuffer refuses.
    const bool stereo = channels > 1;
    // A header without channels describes no sound.
    if (channels == 0 || bufferSize > 0x7FFFFFFFu ||
        !CreateDSoundBuffer(pDevice, &buffer, int(bufferSize), int(rate > 0x7FFFFFFFu ? 0 : rate),
                            bits, bufferAlign, stereo)) {
        WriteErrorLog("LoadWAVFile: CreateDSoundBuffer(%p, %p, %d, %d, %d, %d, %s) fail!",
                      static_cast<void*>(pDevice), static_cast<void*>(&buffer), int(bufferSize),
                      int(rate), int(bits), bufferAlign, Flag(stereo));
        return fail();
    }

    void* part1 = nullptr;
    void* part2 = nullptr;
    uint32_t size1 = 0;
    uint32_t size2 = 0;
    // The locked range may come back in two pieces where it wraps round the end of the buffer. The
    // samples fill part1 first and continue in part2.
    if (!buffer->Lock(0, bufferSize, &part1, &size1, &part2, &size2, AUDIO_LOCK_FROMWRITECURSOR)) {
        WriteErrorLog("LoadWAVFile: IDirectSoundBuffer::Lock(%d, %d, %p, %p, %p, %p, "
                      "DSBLOCK_FROMWRITECURSOR) fail!",
                      0, int(bufferSize), static_cast<void*>(&part1), static_cast<void*>(&size1),
                      static_cast<void*>(&part2), static_cast<void*>(&size2));
        return fail();
    }
    bool read = true;
    if (downmix) {
        std::vector<uint8_t> frames;
        read = ReadFirstTwoChannels(file, dataSize, blockAlign, bits, &frames);
        if (read) {
            std::memcpy(part1, frames.data(), size1);
            if (size2) std::memcpy(part2, frames.data() + size1, size2);
        }
    } else {
        read = std::fread(part1, size1, 1, file) == 1 &&
               (size2 == 0 || std::fread(part2, size2, 1, file) == 1);
    }
    if (!read) {
        WriteErrorLog("LoadWAVFile: fread(%p, %d, 1, %p) fail!", part1, int(size1),
                      static_cast<void*>(file));
        // The buffer must be unlocked before it is released; the zero sizes say that nothing was
        // written.
        buffer->Unlock(part1, 0, part2, 0);
        return fail();
    }
    if (!buffer->Unlock(part1, size1, part2, size2)) {
        WriteErrorLog("LoadWAVFile: IDirectSoundBuffer::Unlock(%p, %d, %p, %d) fail!", part1,
                      int(size1), part2, int(size2));
        return fail();
    }
    *ppBuffer = buffer;
    // Ownership has passed to the caller. Without this the cleanup would release the buffer just
    // handed out.
    buffer = nullptr;
    return 1;
    ZGUARD_END(WriteErrorLog, "LoadWAVFile(%p, %p, %s)", static_cast<void*>(pDevice),
               static_cast<void*>(ppBuffer), LogText(pszPath))
}
