// The wire format of the game-server connection. Every message crosses the stream as one frame:
//   marker "+" or "-" | body length L (32-bit little-endian, 1..4000) | L body bytes
// A "+" body is the message padded with 1-4 zero bytes to whole 32-bit words; a "-" body is the
// message length (32-bit little-endian), the message, then the same padding. Every 32-bit
// little-endian word w of the body goes on the wire as rotl(w ^ K, K & 31), K being the key of the
// frame's kind. This only scrambles the bytes: it protects nothing, but the game server speaks it.
#pragma once

#include <cstddef>
#include <cstdint>

enum FRAME_KIND : int { FRAME_PLUS = 0, FRAME_MINUS = 1 };

constexpr uint8_t FRAME_MARKER_PLUS = 0x2B;  // "+"
constexpr uint8_t FRAME_MARKER_MINUS = 0x2D; // "-"
constexpr int FRAME_HEADER_SIZE = 5;
constexpr int FRAME_MAX_BODY = 4000;
constexpr int FRAME_MAX_MESSAGE_PLUS = 3999;
constexpr int FRAME_MAX_MESSAGE_MINUS = 3995;

// The two keys shared with the game server.
struct FRAME_KEYS {
    uint32_t dwPlus;  // "+" frames
    uint32_t dwMinus; // "-" frames
};

// The built-in values of the two key settings.
constexpr FRAME_KEYS FRAME_DEFAULT_KEYS = {0x0BADF00Du, 0xA5A5A5A5u};
// The settings that override them: environment variables holding a 32-bit number (decimal, or hex
// with 0x). The game server peer reads the same two.
constexpr const char* FRAME_KEY_PLUS_SETTING = "TILMORA_FRAME_KEY_PLUS";
constexpr const char* FRAME_KEY_MINUS_SETTING = "TILMORA_FRAME_KEY_MINUS";

// Reads both settings now. A setting that is not a 32-bit number keeps the built-in value and
// its name is added to *pnBad (a bit per setting: 1 plus, 2 minus) when pnBad is given.
FRAME_KEYS ReadFrameKeySettings(int* pnBad = nullptr);
// The keys read once, at the first call, for the whole process.
const FRAME_KEYS& ProcessFrameKeys();

inline uint32_t FrameKey(const FRAME_KEYS& keys, int nKind)
{
    return nKind == FRAME_PLUS ? keys.dwPlus : keys.dwMinus;
}
inline uint8_t FrameMarker(int nKind)
{
    return nKind == FRAME_PLUS ? FRAME_MARKER_PLUS : FRAME_MARKER_MINUS;
}

inline uint32_t ScrambleWord(uint32_t w, uint32_t k)
{
    uint32_t v = w ^ k;
    unsigned r = k & 31;
    return r ? (v << r) | (v >> (32 - r)) : v;
}
inline uint32_t UnscrambleWord(uint32_t v, uint32_t k)
{
    unsigned r = k & 31;
    return (r ? (v >> r) | (v << (32 - r)) : v) ^ k;
}

// The body length a message of nLength bytes takes in a frame of the kind, or -1 when it is
// refused (negative length, or a body above 4000 bytes).
int FrameBodyLength(int nKind, int nLength);

// Writes the scrambled body of the message into pBody (room for FRAME_MAX_BODY bytes) and returns
// its length, or -1 when the message is refused.
int EncodeFrameBody(int nKind, uint32_t dwKey, const void* pMessage, int nLength, uint8_t* pBody);
// A whole frame (header and body) into pFrame (room for FRAME_HEADER_SIZE + FRAME_MAX_BODY);
// returns its size or -1.
int EncodeFrame(int nKind, const FRAME_KEYS& keys, const void* pMessage, int nLength,
                uint8_t* pFrame);

enum FRAME_STATUS : int {
    FRAME_OK,          // one frame decoded
    FRAME_NEED_MORE,   // the frame is not complete yet
    FRAME_BAD_MARKER,  // the first byte is neither "+" nor "-"
    FRAME_BAD_LENGTH,  // the body length lies outside 1..4000
    FRAME_BAD_MESSAGE, // a "-" body whose message length does not fit in the body
};

struct FRAME_DECODED {
    int nKind = FRAME_MINUS;
    int nConsumed = 0; // header and body
    int nLength = 0;   // the packet: a "+" body rounded up to whole words, or the "-" message
};

// Decodes the frame at the start of the nSize bytes. On FRAME_OK the packet is in pPacket (room
// for FRAME_MAX_BODY bytes). A body whose length is not a multiple of 4 is completed with zero
// bytes before it is unscrambled; nothing is read outside the nSize bytes.
FRAME_STATUS DecodeFrame(const uint8_t* pData, size_t nSize, const FRAME_KEYS& keys,
                         uint8_t* pPacket, FRAME_DECODED* pResult);
