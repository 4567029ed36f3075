// One queued game message: a heap copy of its bytes with a zero byte behind them.
#pragma once

#include <cstdint>

class CPackage {
public:
    CPackage() {}
    CPackage(const CPackage&) = delete;
    CPackage& operator=(const CPackage&) = delete;
    virtual ~CPackage();

    // A null buffer or a size of 0 or less: 0. Otherwise copies the bytes (any held before are
    // freed), adds a zero byte behind them and returns 1.
    int32_t SetData(const char* pBuffer, int32_t nSize);
    // The copy and its size (without the added zero byte).
    const char* GetData(int32_t* pnSize) const;
    const char* Data() const { return data; }
    int32_t Size() const { return size; }

private:
    char* data = nullptr;
    int32_t size = 0;
};

// The factory's maker of the game's records: a package (kind 19) or a user (kind 20).
void* MakeGameRecord(int32_t nKind);
// The factory's free routine of a user record: its picture handles, then the record.
void FreeGameUserRecord(void* pUser);
