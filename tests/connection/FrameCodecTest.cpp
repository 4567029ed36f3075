// The frame format on its own: golden bytes, padding, limits, scrambling and decoding.
#include "connection/FrameCodec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Checks the frame codec without a socket, against fixed bytes and against a second, plain
// computation of the same frames. A frame is a marker byte, a four-byte body length and a body of
// four-byte words, each scrambled with the key of the frame's kind. A "-" body starts with the
// message length; a "+" body has no such field. Encode and Msg build most of the input given to
// DecodeFrame, and the decoded lengths and bytes are compared with what went in. The tests share
// only constants, so their order does not matter.
constexpr FRAME_KEYS kExampleKeys = {0x0BADF00Du, 0xA5A5A5A5u};

std::vector<uint8_t> Encode(int kind, const FRAME_KEYS& keys, const std::string& message)
{
    uint8_t frame[FRAME_HEADER_SIZE + FRAME_MAX_BODY];
    int n = EncodeFrame(kind, keys, message.data(), static_cast<int>(message.size()), frame);
    // A refused length comes back as an empty vector, which cannot be mistaken for a frame because
    // the header alone takes five bytes.
    if (n < 0) return {};
    return std::vector<uint8_t>(frame, frame + n);
}

// The closing zero is counted in, so "105" is a message of four bytes and a decoded packet can be
// compared as a C string.
std::string Msg(const char* text) { return std::string(text, std::strlen(text) + 1); }

struct GoldenCase {
    int nKind;
    const char* pszText;
    std::vector<uint8_t> bytes;
};

TEST(FrameCodec, GoldenFramesWithKnownKeys)
{
    // "105" with its zero is 4 bytes: "+" pads it to 8, and "-" adds the length field for 12
    // (0x0c). The first "-" word is that length: 4 xor 0xA5A5A5A5 is 0xA5A5A5A1, which rotated
    // left by 5 gives 0xB4B4B434, stored low byte first as 34 b4 b4 b4.
    const GoldenCase cases[] = {
        {FRAME_MINUS,
         "105",
         {0x2d, 0x0c, 0, 0, 0, 0x34, 0xb4, 0xb4, 0xb4, 0x94, 0xb2, 0x12, 0xb2, 0xb4, 0xb4, 0xb4,
          0xb4}},
        {FRAME_PLUS, "105", {0x2b, 0x08, 0, 0, 0, 0x73, 0x81, 0x07, 0x18, 0x75, 0xa1, 0x01, 0xbe}},
        {FRAME_MINUS, "103 141", {0x2d, 0x10, 0,    0,    0,    0xb4, 0xb5, 0xb4, 0xb4, 0x90, 0xb2,
                                  0xd2, 0xb2, 0x94, 0x32, 0x92, 0xb2, 0xb4, 0xb4, 0xb4, 0xb4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszText);
        std::vector<uint8_t> frame = Encode(c.nKind, kExampleKeys, Msg(c.pszText));
        EXPECT_EQ(frame, c.bytes);
        uint8_t packet[FRAME_MAX_BODY];
        FRAME_DECODED d;
        ASSERT_EQ(DecodeFrame(c.bytes.data(), c.bytes.size(), kExampleKeys, packet, &d), FRAME_OK);
        EXPECT_EQ(d.nKind, c.nKind);
        // The consumed count includes the header, so the first case uses 5 + 12 = 17 bytes.
        EXPECT_EQ(d.nConsumed, static_cast<int>(c.bytes.size()));
        EXPECT_STREQ(reinterpret_cast<char*>(packet), c.pszText);
    }
}

TEST(FrameCodec, BodyLengthsPaddingAndLimits)
{
    // A body is rounded up to the next multiple of four above the message length, and "-" adds
    // four more for its length field. With at most 4000 body bytes, "-" ends at 3995 (4 + 3996)
    // and "+" at 3999; one byte more would need 4004.
    struct Case {
        int nKind;
        int nLength;
        int nBody; // -1 refused
    } cases[] = {
        {FRAME_PLUS, 0, 4},       {FRAME_PLUS, 1, 4},        {FRAME_PLUS, 3, 4},
        {FRAME_PLUS, 4, 8},       {FRAME_PLUS, 5, 8},        {FRAME_PLUS, 3995, 3996},
        {FRAME_PLUS, 3996, 4000}, {FRAME_PLUS, 3999, 4000},  {FRAME_PLUS, 4000, -1},
        {FRAME_PLUS, -1, -1},     {FRAME_MINUS, 0, 8},       {FRAME_MINUS, 3, 8},
        {FRAME_MINUS, 4, 12},     {FRAME_MINUS, 3995, 4000}, {FRAME_MINUS, 3996, -1},
        {FRAME_MINUS, -5, -1},
    };
    const FRAME_KEYS keys[] = {
        kExampleKeys, {0, 0}, {0xFFFFFFFFu, 0x1234567Fu}}; // identity; rotation 31
    for (const auto& k : keys) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "kind " << c.nKind << " length " << c.nLength << " key " << k.dwPlus);
            EXPECT_EQ(FrameBodyLength(c.nKind, c.nLength), c.nBody);
            // A negative length gets an empty buffer, but the length itself is still passed on, so
            // the encoder has to refuse it.
            std::vector<uint8_t> message(c.nLength > 0 ? static_cast<size_t>(c.nLength) : 0);
            for (size_t i = 0; i < message.size(); ++i)
                message[i] = static_cast<uint8_t>(i * 7 + 1);
            uint8_t body[FRAME_MAX_BODY];
            int n = EncodeFrameBody(c.nKind, FrameKey(k, c.nKind), message.data(), c.nLength, body);
            ASSERT_EQ(n, c.nBody);
            if (n < 0) continue;
            // Unscrambled, the body holds the length field, the message and only zeros after it.
            uint32_t key = FrameKey(k, c.nKind);
            for (int i = 0; i < n; i += 4) {
                uint32_t w;
                std::memcpy(&w, body + i, 4);
                w = UnscrambleWord(w, key);
                std::memcpy(body + i, &w, 4);
            }
            // Offset of the message in the body: 0 for "+", 4 for "-" because of the length field
            // in front.
            int at = 0;
            if (c.nKind == FRAME_MINUS) {
                uint32_t m;
                std::memcpy(&m, body, 4);
                EXPECT_EQ(m, static_cast<uint32_t>(c.nLength));
                at = 4;
            }
            if (!message.empty()) {
                EXPECT_EQ(std::memcmp(body + at, message.data(), message.size()), 0);
            }
            for (int i = at + c.nLength; i < n; ++i) EXPECT_EQ(body[i], 0) << i;
            // The padding is never empty: length 3 in a "+" body leaves 4 - 3 = 1 zero, and length
            // 4 gets a whole extra word, 8 - 4 = 4 zeros.
            EXPECT_GE(n - at - c.nLength, 1);
            EXPECT_LE(n - at - c.nLength, 4);
        }
    }
}

// Words are scrambled many at a time: every length around those runs and up to the largest, with
// rotations 0, 1, 13 and 31, gives the body a word-by-word scramble would give and decodes back.
TEST(FrameCodec, EveryLengthMatchesTheWordByWordScrambleAndDecodesBack)
{
    std::vector<int> lengths;
    for (int n = 0; n <= 80; ++n) lengths.push_back(n);
    for (int n = 3960; n <= 3999; ++n) lengths.push_back(n);
    for (uint32_t key : {0x12345660u, 0xA5A5A5A1u, 0x0000000Du, 0xFFFFFFFFu}) {
        // Both kinds get the same key, so each rotation is tried on "+" and "-" frames alike.
        const FRAME_KEYS keys = {key, key};
        for (int kind : {FRAME_PLUS, FRAME_MINUS}) {
            for (int n : lengths) {
                int body = FrameBodyLength(kind, n);
                // Lengths 3996 to 3999 fit a "+" body but not a "-" body; the refusal itself is
                // checked in the limits test.
                if (body < 0) continue;
                SCOPED_TRACE(testing::Message()
                             << "kind " << kind << " length " << n << " key " << key);
                std::string message(static_cast<size_t>(n), '\0');
                for (int i = 0; i < n; ++i)
                    message[static_cast<size_t>(i)] = static_cast<char>(i * 13 + 5);
                std::vector<uint8_t> plain(static_cast<size_t>(body), 0);
                int at = 0;
                if (kind == FRAME_MINUS) {
                    std::memcpy(plain.data(), &n, 4);
                    at = 4;
                }
                std::memcpy(plain.data() + at, message.data(), message.size());
                // The four zeros hold the place of the body length, which the copy below writes
                // over them; the scrambled words are then appended. The header itself is not
                // scrambled.
                std::vector<uint8_t> expected = {FrameMarker(kind), 0, 0, 0, 0};
                std::memcpy(expected.data() + 1, &body, 4);
                for (int i = 0; i < body; i += 4) {
                    uint32_t w;
                    std::memcpy(&w, plain.data() + i, 4);
                    w = ScrambleWord(w, key);
                    expected.insert(expected.end(), reinterpret_cast<uint8_t*>(&w),
                                    reinterpret_cast<uint8_t*>(&w) + 4);
                }
                std::vector<uint8_t> frame = Encode(kind, keys, message);
                ASSERT_EQ(frame, expected);

                uint8_t packet[FRAME_MAX_BODY];
                FRAME_DECODED d;
                ASSERT_EQ(DecodeFrame(frame.data(), frame.size(), keys, packet, &d), FRAME_OK);
                // A "+" frame does not carry the message length, so the decoder can only report
                // the padded body: a 5-byte message comes back as 8 bytes from "+" and as 5 from
                // "-".
                EXPECT_EQ(d.nLength, kind == FRAME_PLUS ? body : n);
                EXPECT_EQ(d.nConsumed, static_cast<int>(frame.size()));
                // For "+" this also compares the padding, which must come back as zeros.
                EXPECT_EQ(std::memcmp(packet, plain.data() + at, static_cast<size_t>(d.nLength)),
                          0);
            }
        }
    }
}

TEST(FrameCodec, ScrambleIsXorThenLeftRotationByTheLowFiveBits)
{
    EXPECT_EQ(ScrambleWord(0x12345678u, 0), 0x12345678u);
    // 1 xor 0x20 is 0x21, and the low five bits of 0x20 are 0, so the word stays where it is.
    EXPECT_EQ(ScrambleWord(0x00000001u, 0x00000020u), 0x00000021u); // low bits 0: no rotation
    EXPECT_EQ(ScrambleWord(0x00000000u, 0x0000001Fu), 0x8000000Fu); // 0x1F rotated left by 31
    for (uint32_t k : {0u, 1u, 31u, 0xA5A5A5A5u, 0xFFFFFFFFu})
        for (uint32_t w : {0u, 1u, 0x80000000u, 0xDEADBEEFu})
            EXPECT_EQ(UnscrambleWord(ScrambleWord(w, k), k), w);
}

TEST(FrameCodec, DecodeRefusesBadFramesAndWaitsForIncompleteOnes)
{
    uint8_t packet[FRAME_MAX_BODY];
    FRAME_DECODED d;
    // Takes the bytes by value so that a brace list can be passed; packet and d are shared, so
    // checks after a call see the result of that last call.
    auto decode = [&](std::vector<uint8_t> bytes) {
        return DecodeFrame(bytes.data(), bytes.size(), kExampleKeys, packet, &d);
    };
    std::vector<uint8_t> good = Encode(FRAME_MINUS, kExampleKeys, Msg("105"));
    // Each proper prefix, from no bytes to 16 of the 17, must ask for more, including those that
    // end inside the header.
    for (size_t cut = 0; cut < good.size(); ++cut)
        EXPECT_EQ(decode(std::vector<uint8_t>(good.begin(), good.begin() + cut)), FRAME_NEED_MORE)
            << cut;
    EXPECT_EQ(decode({'x', 4, 0, 0, 0, 0, 0, 0, 0}), FRAME_BAD_MARKER);
    EXPECT_EQ(decode({'-', 0, 0, 0, 0}), FRAME_BAD_LENGTH);
    // 0x0FA1 is 4001, one above the limit. No body byte is present, so the length has to be
    // refused from the header alone, without waiting for more.
    EXPECT_EQ(decode({'+', 0xA1, 0x0F, 0, 0}), FRAME_BAD_LENGTH); // 4001
    EXPECT_EQ(decode({'-', 0xFF, 0xFF, 0xFF, 0xFF}), FRAME_BAD_LENGTH);

    // "-" message lengths: past the body, and negative.
    for (uint32_t m : {5u, 0x80000000u}) {
        // A one-byte message gives a "-" body of 8 bytes: the length field and one word. Only 4
        // bytes follow the field, so a claimed length of 5 is one too many; 0x80000000 is negative
        // as a signed number.
        std::vector<uint8_t> bad = Encode(FRAME_MINUS, kExampleKeys, std::string(1, '\0'));
        // The false length is scrambled with the "-" key, so that the decoder reads exactly m
        // after unscrambling.
        uint32_t w = ScrambleWord(m, kExampleKeys.dwMinus);
        std::memcpy(bad.data() + FRAME_HEADER_SIZE, &w, 4);
        EXPECT_EQ(decode(bad), FRAME_BAD_MESSAGE) << m;
    }

    // A body that is not whole words is completed with zeros; "+" hands out the rounded body.
    std::vector<uint8_t> odd = {'+', 5, 0, 0, 0};
    uint32_t w = ScrambleWord(0x00353031u, kExampleKeys.dwPlus); // "105\0"
    odd.insert(odd.end(), reinterpret_cast<uint8_t*>(&w), reinterpret_cast<uint8_t*>(&w) + 4);
    odd.push_back(0x77);
    ASSERT_EQ(decode(odd), FRAME_OK);
    // The 5 body bytes are rounded up to 8 for the message, while the consumed count below stays
    // at the bytes really received, 5 + 5 = 10. Counting the rounded body there would swallow the
    // start of the next frame.
    EXPECT_EQ(d.nLength, 8);
    EXPECT_EQ(d.nConsumed, 10);
    EXPECT_STREQ(reinterpret_cast<char*>(packet), "105");
}

} // namespace
