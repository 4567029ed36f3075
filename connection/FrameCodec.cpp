#include "connection/FrameCodec.h"

#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "the frame words are little-endian");

namespace {

bool ParseKey(const char* text, uint32_t* pKey)
{
    if (!text || !*text) return false;
    errno = 0;
    char* end = nullptr;
    unsigned long long v = std::strtoull(text, &end, 0);
    if (errno != 0 || *end != '\0' || text[0] == '-' || v > 0xFFFFFFFFull) return false;
    *pKey = static_cast<uint32_t>(v);
    return true;
}

inline uint32_t LoadWord(const uint8_t* p)
{
    uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
}
inline void StoreWord(uint8_t* p, uint32_t w) { std::memcpy(p, &w, 4); }

} // namespace

FRAME_KEYS ReadFrameKeySettings(int* pnBad)
{
    FRAME_KEYS keys = FRAME_DEFAULT_KEYS;
    int bad = 0;
    if (const char* v = std::getenv(FRAME_KEY_PLUS_SETTING)) {
        if (!ParseKey(v, &keys.dwPlus)) bad |= 1;
    }
    if (const char* v = std::getenv(FRAME_KEY_MINUS_SETTING)) {
        if (!ParseKey(v, &keys.dwMinus)) bad |= 2;
    }
    if (pnBad) *pnBad = bad;
    return keys;
}

const FRAME_KEYS& ProcessFrameKeys()
{
    static const FRAME_KEYS keys = ReadFrameKeySettings();
    return keys;
}

int FrameBodyLength(int nKind, int nLength)
{
    if (nLength < 0) return -1;
    int limit = nKind == FRAME_PLUS ? FRAME_MAX_MESSAGE_PLUS : FRAME_MAX_MESSAGE_MINUS;
    if (nLength > limit) return -1;
    int inner = nKind == FRAME_PLUS ? nLength : nLength + 4;
    return inner + (4 - inner % 4); // 1 to 4 zero bytes, 4 when already aligned
}

int EncodeFrameBody(int nKind, uint32_t dwKey, const void* pMessage, int nLength, uint8_t* pBody)
{
    int body = FrameBodyLength(nKind, nLength);
    if (body < 0 || (nLength > 0 && !pMessage)) return -1;
    uint8_t* p = pBody;
    if (nKind != FRAME_PLUS) {
        StoreWord(p, static_cast<uint32_t>(nLength));
        p += 4;
    }
    if (nLength > 0) std::memcpy(p, pMessage, static_cast<size_t>(nLength));
    p += nLength;
    std::memset(p, 0, static_cast<size_t>(pBody + body - p));
    for (int i = 0; i < body; i += 4) StoreWord(pBody + i, ScrambleWord(LoadWord(pBody + i), dwKey));
    return body;
}

int EncodeFrame(int nKind, const FRAME_KEYS& keys, const void* pMessage, int nLength, uint8_t* pFrame)
{
    int body = EncodeFrameBody(nKind, FrameKey(keys, nKind), pMessage, nLength, pFrame + FRAME_HEADER_SIZE);
    if (body < 0) return -1;
    pFrame[0] = FrameMarker(nKind);
    StoreWord(pFrame + 1, static_cast<uint32_t>(body));
    return FRAME_HEADER_SIZE + body;
}

FRAME_STATUS DecodeFrame(const uint8_t* pData, size_t nSize, const FRAME_KEYS& keys, uint8_t* pPacket,
                         FRAME_DECODED* pResult)
{
    if (nSize < static_cast<size_t>(FRAME_HEADER_SIZE)) return FRAME_NEED_MORE;
    int kind;
    if (pData[0] == FRAME_MARKER_PLUS)
        kind = FRAME_PLUS;
    else if (pData[0] == FRAME_MARKER_MINUS)
        kind = FRAME_MINUS;
    else
        return FRAME_BAD_MARKER;
    uint32_t length = LoadWord(pData + 1);
    if (length < 1 || length > static_cast<uint32_t>(FRAME_MAX_BODY)) return FRAME_BAD_LENGTH;
    if (nSize < FRAME_HEADER_SIZE + static_cast<size_t>(length)) return FRAME_NEED_MORE;

    // Unscramble straight into the packet buffer; a last partial word is completed with zeros
    // (4000 is a whole number of words, so the rounded body still fits).
    int body = static_cast<int>(length);
    int whole = body & ~3;
    uint32_t key = FrameKey(keys, kind);
    const uint8_t* src = pData + FRAME_HEADER_SIZE;
    for (int i = 0; i < whole; i += 4) StoreWord(pPacket + i, UnscrambleWord(LoadWord(src + i), key));
    int rounded = whole;
    if (whole < body) {
        uint8_t last[4] = {0, 0, 0, 0};
        std::memcpy(last, src + whole, static_cast<size_t>(body - whole));
        StoreWord(pPacket + whole, UnscrambleWord(LoadWord(last), key));
        rounded += 4;
    }

    int packet;
    if (kind == FRAME_PLUS) {
        packet = rounded;
    } else {
        // The message must lie inside the body, behind its 4 length bytes.
        int32_t m = static_cast<int32_t>(LoadWord(pPacket));
        if (m < 0 || m > body - 4) return FRAME_BAD_MESSAGE;
        packet = m;
        std::memmove(pPacket, pPacket + 4, static_cast<size_t>(packet));
    }
    pResult->nKind = kind;
    pResult->nConsumed = FRAME_HEADER_SIZE + body;
    pResult->nLength = packet;
    return FRAME_OK;
}
