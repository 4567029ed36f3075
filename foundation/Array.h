// CAryE_: a fixed-size array {data, size} whose size is set once per allocation.
#pragma once

#include "foundation/ErrorLog.h"
#include "foundation/TextException.h"

#include <new>

template <class T>
class CAryE_ {
public:
    T* data = nullptr;
    int size = 0;

    CAryE_() = default;
    CAryE_(const CAryE_&) = delete;
    CAryE_& operator=(const CAryE_&) = delete;
    ~CAryE_() { Free_(); }

    // Replaces the contents with nCount default-constructed elements.
    void Alloc_(int nCount)
    {
        try {
            Free_();
            if (nCount < 1) ThrowText("\xB0\xD1\xBC\xC6\xBF\xF9\xBB\x7E"); // 參數錯誤
            data = new (std::nothrow) T[nCount]();
            if (!data) ThrowText("\xB0\x74\xB8\x6D\xB0\x4F\xBE\xD0\xC5\xE9\xA5\xA2\xB1\xD1"); // 配置記憶體失敗
            size = nCount;
        } catch (...) {
            Free_();
            WriteErrorLog("<CAryE_::Alloc_> (Size:%d)", nCount);
            throw;
        }
    }
    void Free_()
    {
        delete[] data;
        data = nullptr;
        size = 0;
    }
    int Size_() const { return size; }
    T& operator[](int nIndex) { return data[nIndex]; }
    const T& operator[](int nIndex) const { return data[nIndex]; }
};
