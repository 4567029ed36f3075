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

// The word runs of a body, sixteen words at a time (one 512-bit register where the processor has
// them, else two 256-bit or four 128-bit ones), then one by one. A rotation by 0 shifts the other
// way by 0 too, so no word needs a branch. Source and destination do not overlap.
#if defined(__x86_64__) && !defined(__clang__)
#define ZARN_WORD_RUN __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define ZARN_WORD_RUN
#endif

using WordLanes = uint32_t __attribute__((vector_size(64)));
constexpr size_t kLaneWords = sizeof(WordLanes) / 4;

// Scrambles (or unscrambles) nWords words from src into dst.
ZARN_WORD_RUN void WordRun(const uint8_t* src, uint8_t* dst, size_t nWords, uint32_t key,
                           bool bUnscramble)
{
    const unsigned up = key & 31, down = (32 - up) & 31;
    size_t i = 0;
    for (; i + kLaneWords <= nWords; i += kLaneWords) {
        WordLanes v;
        std::memcpy(&v, src + 4 * i, sizeof v);
        if (bUnscramble) {
            v = ((v >> up) | (v << down)) ^ key;
        } else {
            v ^= key;
            v = (v << up) | (v >> down);
        }
        std::memcpy(dst + 4 * i, &v, sizeof v);
    }
    for (; i < nWords; ++i) {
        uint32_t w = LoadWord(src + 4 * i);
        StoreWord(dst + 4 * i, bUnscramble ? UnscrambleWord(w, key) : ScrambleWord(w, key));
    }
}

// The nBytes at src unscrambled into dst, a last partial word completed with zeros; returns the
// bytes written (nBytes rounded up to whole words).
int UnscrambleBytes(const uint8_t* src, int nBytes, uint32_t key, uint8_t* dst)
{
    int whole = nBytes & ~3;
    WordRun(src, dst, static_cast<size_t>(whole) / 4, key, true);
    if (whole == nBytes) return whole;
    uint8_t last[4] = {0, 0, 0, 0};
    std::memcpy(last, src + whole, static_cast<size_t>(nBytes - whole));
    StoreWord(dst + whole, UnscrambleWord(LoadWord(last), key));
    return whole + 4;
}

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
    // Scrambled straight from the message: its whole words, then one last word with the 0-3 bytes
    // left and the zero padding (a body always ends in exactly one such word).
    const auto* message = static_cast<const uint8_t*>(pMessage);
    uint8_t* p = pBody;
    if (nKind != FRAME_PLUS) {
        StoreWord(p, ScrambleWord(static_cast<uint32_t>(nLength), dwKey));
        p += 4;
    }
    int whole = nLength & ~3;
    if (whole > 0) WordRun(message, p, static_cast<size_t>(whole) / 4, dwKey, false);
    uint8_t last[4] = {0, 0, 0, 0};
    if (nLength > whole) std::memcpy(last, message + whole, static_cast<size_t>(nLength - whole));
    StoreWord(p + whole, ScrambleWord(LoadWord(last), dwKey));
    return body;
}

int EncodeFrame(int nKind, const FRAME_KEYS& keys, const void* pMessage, int nLength,
                uint8_t* pFrame)
{
    int body = EncodeFrameBody(nKind, FrameKey(keys, nKind), pMessage, nLength,
                               pFrame + FRAME_HEADER_SIZE);
    if (body < 0) return -1;
    pFrame[0] = FrameMarker(nKind);
    StoreWord(pFrame + 1, static_cast<uint32_t>(body));
    return FRAME_HEADER_SIZE + body;
}

FRAME_STATUS DecodeFrame(const uint8_t* pData, size_t nSize, const FRAME_KEYS& keys,
                         uint8_t* pPacket, FRAME_DECODED* pResult)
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
    uint32_t key = FrameKey(keys, kind);
    const uint8_t* src = pData + FRAME_HEADER_SIZE;
    int packet;
    if (kind == FRAME_PLUS) {
        packet = UnscrambleBytes(src, body, key, pPacket);
    } else {
        // The message must lie inside the body, behind its 4 length bytes; it is unscrambled from
        // there to the start of the packet.
        if (body < 4) return FRAME_BAD_MESSAGE;
        int32_t m = static_cast<int32_t>(UnscrambleWord(LoadWord(src), key));
        if (m < 0 || m > body - 4) return FRAME_BAD_MESSAGE;
        UnscrambleBytes(src + 4, body - 4, key, pPacket);
        packet = m;
    }
    pResult->nKind = kind;
    pResult->nConsumed = FRAME_HEADER_SIZE + body;
    pResult->nLength = packet;
    return FRAME_OK;
}
