// A read cursor over one received message. Every field is taken with the service's field readers,
// each given the bytes left (message start + size - cursor), so no read goes past the message's
// end. Before a number is handed to the service the field's bytes are checked: a field that is
// missing, empty or not a number makes the read fail, so that the caller can log and drop the
// message instead of acting on a 0 it did not receive.
#pragma once

#include <cstdint>

class CMJService;

// The size of the buffer a text field is read into.
inline constexpr int32_t MESSAGE_TEXT_SIZE = 4096;

class CMessageReader {
public:
    CMessageReader(CMJService* pService, const char* pData, int32_t nSize);

    // The bytes not yet read, the zero byte of the message included.
    int32_t BytesLeft() const;
    // 1 while a field other than the closing zero byte follows.
    int32_t HasMore() const;
    const char* Cursor() const { return m_pCursor; }

    // A decimal integer field (optional sign, digits): 1 and the value; 0 when there is none or it
    // is not a number (the cursor then stays where it was).
    int32_t PopInt32(int32_t* pnValue);
    int32_t PopInt16(int16_t* pnValue);
    int32_t PopUint8(uint8_t* pnValue);
    // A decimal number with an optional fraction and exponent.
    int32_t PopFloat(float* pfValue);
    // A word into the buffer (at most size - 1 bytes): its length, 0 when there is none.
    int32_t PopString(char* pszOut, int32_t nOutSize);
    // Everything up to the message's zero byte, blanks included, cut to size - 1 bytes: its
    // length (0 for none); the cursor moves to the end of the message.
    int32_t PopRest(char* pszOut, int32_t nOutSize);

private:
    // The length of the field at the cursor (up to a blank, the zero byte or the end).
    int32_t FieldLength() const;
    int32_t IsIntegerField() const;
    template <class T>
    int32_t PopInteger(T* pnValue, T (CMJService::*pfnRead)(char**, int));

    CMJService* m_pService;
    char* m_pCursor;
    const char* m_pEnd;
};
