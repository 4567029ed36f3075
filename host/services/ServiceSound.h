// Sound, music and speech of the service object: the table of registered sounds and the wave
// loader on the platform audio device.
#pragma once

#include "foundation/Array.h"
#include "foundation/Containers.h"
#include "foundation/Handle.h"
#include "platform/AudioDevice.h"

#include <cstdint>
#include <string>

// One registered sound: its handle (data: the AudioBuffer) and the full path it was read from.
struct SOUND_ENTRY {
    Handle__ hSound;
    std::string strPath;
};

inline constexpr int SOUND_BUCKET_COUNT = 50;

// The 50 empty buckets of a new service object.
CAryE_<CList_<SOUND_ENTRY>> MakeSoundTable();
// The bucket of a path: the first byte of its file-name part (no folder, no extension), taken
// unsigned, modulo 50; -1 for a null path or an empty file-name part.
int SoundBucketOf(const char* pszPath);

// Opens the audio device of the configured backend at the normal cooperative level on the window.
int CreateDirecSoundObject(CAudioDevice** ppDevice, void* hWindow);
// Makes a PCM buffer: 1 channel, or 2 with bStereo; the rate, bits and block alignment given.
int CreateDSoundBuffer(CAudioDevice* pDevice, AudioBuffer** ppBuffer, int nDataSize, int nRate,
                       int nBits, int nBlockAlign, int bStereo);
// Reads a wave file with the plain 44-byte header into a new buffer.
int LoadWAVFile(CAudioDevice* pDevice, AudioBuffer** ppBuffer, const char* pszPath);
// The free callback of a sound handle: releases its buffer.
void ReleaseSoundBuffer(void* pBuffer);
