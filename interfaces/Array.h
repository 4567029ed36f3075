// CAryE_: a fixed-size array {data, size} whose elements are default-constructed when allocated.
// Records that cross between the deliverables hold it (GAME_OPTION), so its layout is a contract.
#pragma once

#include "interfaces/TextException.h"

#include <cstdint>
#include <new>
#include <utility>

namespace zarn_array {
inline const char kBadCount[] = "\xB0\xD1\xBC\xC6\xBF\xF9\xBB\x7E"; // 參數錯誤
inline const char kNoMemory[] =
    "\xB0\x74\xB8\x6D\xB0\x4F\xBE\xD0\xC5\xE9\xA5\xA2\xB1\xD1"; // 配置記憶體失敗
// Writes "<CAryE_::Alloc_> (Size:count)" to the error file; defined by the foundation
// (foundation/Array.cpp), which every deliverable holding arrays links.
void WriteAllocFailure(int32_t count);
} // namespace zarn_array

template <class T>
class CAryE_ {
public:
    T* data = nullptr;
    int32_t size = 0;

    CAryE_() {}
    ~CAryE_() { Free_(); }

    // Copies own their elements: a copy allocates its own and copies every element.
    CAryE_(const CAryE_& other) { CopyFrom(other); }
    CAryE_& operator=(const CAryE_& other)
    {
        if (this != &other) CopyFrom(other);
        return *this;
    }
    CAryE_(CAryE_&& other) noexcept
        : data(std::exchange(other.data, nullptr)), size(std::exchange(other.size, 0))
    {}
    CAryE_& operator=(CAryE_&& other) noexcept
    {
        if (this != &other) {
            Free_();
            data = std::exchange(other.data, nullptr);
            size = std::exchange(other.size, 0);
        }
        return *this;
    }

    // Replaces the contents with count default-constructed elements. A count below 1 throws
    // "參數錯誤", no memory "配置記憶體失敗"; after any failure the array is empty, the count is
    // written to the error file and the exception is thrown on.
    void Alloc_(int32_t count)
    {
        try {
            Free_();
            if (count < 1) throw CTextException(zarn_array::kBadCount);
            T* elements = nullptr;
            try {
                elements = new T[static_cast<size_t>(count)]();
            } catch (const std::bad_alloc&) {
                throw CTextException(zarn_array::kNoMemory);
            }
            data = elements;
            size = count;
        } catch (...) {
            Free_();
            zarn_array::WriteAllocFailure(count);
            throw;
        }
    }

    void Free_()
    {
        delete[] data;
        data = nullptr;
        size = 0;
    }

    int32_t Size_() const { return size; }

    // Unchecked: the caller keeps the index in 0 to size - 1.
    T& operator[](int32_t index) { return data[index]; }
    const T& operator[](int32_t index) const { return data[index]; }

    T* begin() { return data; }
    T* end() { return data + size; }
    const T* begin() const { return data; }
    const T* end() const { return data + size; }

private:
    void CopyFrom(const CAryE_& other)
    {
        if (other.size < 1) {
            Free_();
            return;
        }
        Alloc_(other.size);
        for (int32_t i = 0; i < other.size; ++i) data[i] = other.data[i];
    }
};
