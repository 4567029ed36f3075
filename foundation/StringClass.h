// CString_: the library's 8-bit text class, a standard string with checked operations that throw
// texts (CTextException) instead of failing silently.
#pragma once

#include <string>

class CString_ {
public:
    CString_() {}
    // Throws "String address is NULL!" for a null text.
    CString_(const char* text);
    CString_(const CString_& other);
    CString_(CString_&& other) noexcept : m_str(std::move(other.m_str)) {}
    // Reserves nothing; a negative length throws "Can't allocate requested length!".
    explicit CString_(int length);
    virtual ~CString_() {}

    // A null text throws "String address is NULL!"; a text too long for a 32-bit length throws
    // "String length is less or equal than zero!". Logs the failure and throws it on.
    CString_& operator=(const char* text);
    CString_& operator=(const CString_& other);
    CString_& operator=(CString_&& other) noexcept
    {
        m_str = std::move(other.m_str);
        return *this;
    }

    // Equal byte for byte; a null text is equal to nothing and unequal to nothing.
    bool operator==(const char* text) const { return text && m_str == text; }
    bool operator==(const CString_& other) const { return m_str == other.m_str; }
    bool operator!=(const char* text) const { return text && m_str != text; }
    bool operator!=(const CString_& other) const { return m_str != other.m_str; }

    // The character at index 0 to length - 1; others throw "Index(%d) error! length=%d".
    char& operator[](int index);
    char operator[](int index) const;

    const char* GetString() const { return m_str.c_str(); }
    int GetLength() const { return static_cast<int>(m_str.size()); }
    const std::string& Std() const { return m_str; }

    // A null text throws "String address is NULL!".
    CString_& operator+=(const char* text);
    CString_& operator+=(char character)
    {
        m_str += character;
        return *this;
    }
    CString_& operator+=(const CString_& other)
    {
        m_str += other.m_str;
        return *this;
    }

private:
    std::string m_str;
};

// The name of the class as an argument type.
typedef CString_ tString;
