// Picture packs: opening rules, entry reads, a round trip of made pictures, and no descriptor
// left open.
#include <gtest/gtest.h>

#include <dirent.h>

#include "graphics/ZmxMakers.h"
#include "graphics/ZmxPack.h"
#include "tests/graphics/GraphicsFixtures.h"

using namespace gfxtest;

namespace {

// Builds pack files byte by byte in a temporary folder and checks how the pack reader opens them,
// reads single entries and gives back its descriptors. Pack makes a well-formed file: N entries
// need N + 1 offsets, the first being both the table's byte size and the start of entry 0, the
// last the end of the file. Entries of 2 and 9 bytes give 12, 14, 23. The tests break this layout
// on purpose, by wrong offsets or by cutting the file, and then load through an open pack or
// directly by path.
std::vector<uint8_t> Pack(const std::vector<std::vector<uint8_t>>& entries)
{
    Bytes b;
    uint32_t at = uint32_t(4 * (entries.size() + 1));
    b.u32(at);
    for (auto& e : entries) b.u32(at += uint32_t(e.size()));
    for (auto& e : entries) b.raw(e);
    return b.b;
}

// The count includes the "." and ".." entries and the descriptor that opendir itself holds, so
// only the difference between two calls means anything.
int OpenDescriptors()
{
    int n = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (readdir(d)) ++n;
        // Without this the listing's own descriptor would stay open and raise the next count by
        // one.
        closedir(d);
    }
    return n;
}

TEST(Packs, OpeningRules)
{
    TempDir dir;
    // Writes the offsets as given, then pads with zeros or cuts to fileSize. Three offsets take 12
    // bytes, so a size of 11 cuts into the table itself.
    auto table = [](std::vector<uint32_t> offsets, size_t fileSize) {
        Bytes b;
        for (auto o : offsets) b.u32(o);
        b.b.resize(fileSize, 0);
        return b.b;
    };
    // The first offset decides the count: 4 / 4 - 1 = 0 entries, 12 / 4 - 1 = 2. A first offset of
    // 6 is no multiple of 4 and 2 holds no whole offset. An end of 99 in a 20-byte file still
    // opens, because an entry's end is held against the file only when it is read.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int count; // -1: refused
    } cases[] = {
        {"empty file", {}, -1},
        {"table only", table({4}, 4), 0},
        {"table of 6 bytes", table({6, 6}, 8), -1},
        {"table of 2 bytes", table({2}, 4), -1},
        {"table beyond the file", table({12, 12, 12}, 11), -1},
        {"offsets 12, 12, 30", table({12, 12, 30}, 30), 2},
        {"decreasing offsets", table({12, 40, 30}, 40), -1},
        {"last entry beyond the file", table({12, 12, 99}, 20), 2},
    };
    for (auto& c : cases) {
        std::string path = dir.Write("p.zmx", c.bytes);
        ZMX_PACK* pack = OpenZmxPack(path.c_str());
        EXPECT_EQ(pack != nullptr, c.count >= 0) << c.name;
        // A refused pack counts as 0 files, the same answer as for a pack with an empty table, so
        // the -1 is raised to 0.
        EXPECT_EQ(GetZmxPackFileCount(path.c_str()), std::max(c.count, 0)) << c.name;
        if (pack) {
            EXPECT_EQ(int(pack->EntryCount()), c.count) << c.name;
        }
        // Also runs with null after a refusal, and closes the file before the next case writes to
        // the same name.
        CloseZmxPack(pack);
    }
    // The largest table: 262,144 bytes, 65,535 empty entries; one more entry is refused.
    std::vector<uint32_t> big(65536, 262144);
    std::string path = dir.Write("big.zmx", table(big, 262144));
    EXPECT_EQ(GetZmxPackFileCount(path.c_str()), 65535);
    big.push_back(262148);
    big[0] = 262148;
    path = dir.Write("big.zmx", table(big, 262148));
    EXPECT_EQ(GetZmxPackFileCount(path.c_str()), 0);
    EXPECT_EQ(OpenZmxPack(nullptr), nullptr);
    EXPECT_EQ(OpenZmxPack(""), nullptr);
    EXPECT_EQ(OpenZmxPack(dir.File("missing.zmx").c_str()), nullptr);
    EXPECT_EQ(OpenZmxPack(dir.File("").c_str()), nullptr); // a folder
    CloseZmxPack(nullptr);
}

TEST(Packs, EntryReads)
{
    TempDir dir;
    auto fill = Hex("08 00 0A 00 05 00 00 F8 80").b;
    auto kind15 = Hex("0F 00 01 00").b;
    // A 2 x 1 picture of kind 1 needs 6 + 4 = 10 bytes; this one has 8.
    auto shortPlain = Hex("01 00 02 00 01 00 00 F8").b;
    std::vector<uint8_t> bytes = Pack({{}, Hex("00 00").b, fill, kind15, shortPlain, {0x01}, fill});
    // The eight offsets take 32 bytes and the entries 33, so the table still ends at 65 while the
    // file now has 62 bytes.
    bytes.resize(bytes.size() - 3); // the last entry now runs past the end of the file
    std::string path = dir.Write("e.zmx", bytes);
    ZMX_PACK* pack = OpenZmxPack(path.c_str());
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->EntryCount(), 7u);
    uint32_t size = 0;
    EXPECT_TRUE(pack->GetEntrySize(2, &size));
    EXPECT_EQ(size, 9u);
    EXPECT_EQ(LoadZmxPackPicture(pack, 0), nullptr); // empty entry
    // Two zero bytes are a complete picture of kind 0, unlike the entry of no bytes before it.
    ZMX_PICTURE* p = LoadZmxPackPictureSized(pack, 1, &size);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(size, 2u);
    FreeGraphic(p);
    EXPECT_EQ(LoadZmxPackPicture(pack, 3), nullptr); // kind 15
    EXPECT_EQ(LoadZmxPackPicture(pack, 4), nullptr); // shorter than its layout
    EXPECT_EQ(LoadZmxPackPicture(pack, 5), nullptr); // shorter than a kind word
    EXPECT_EQ(LoadZmxPackPicture(pack, 6), nullptr); // past the end of the file
    EXPECT_EQ(LoadZmxPackPicture(pack, 7), nullptr); // out of range
    EXPECT_EQ(LoadZmxPackPicture(pack, -1), nullptr);
    // After the failures the pack still reads; entry number 65,536 is read as 0 + 65,536 = 0.
    p = LoadZmxPackPicture(pack, 2);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(zmx::Bytes(p), zmx::Bytes(p) + 9), fill);
    FreeGraphic(p);
    // Wraps to entry 1, which exists; the -1 above finds nothing.
    p = LoadZmxPackPicture(pack, 65536 + 1);
    ASSERT_NE(p, nullptr);
    FreeGraphic(p);
    EXPECT_EQ(LoadZmxPackPicture(pack, 65536), nullptr); // entry 0, the empty one
    pack->Close();
    EXPECT_FALSE(pack->IsOpen());
    // An entry count therefore doesn't tell whether the pack can still be read; IsOpen does.
    EXPECT_EQ(pack->EntryCount(), 7u); // the table stays until cleared
    EXPECT_EQ(LoadZmxPackPicture(pack, 2), nullptr);
    CloseZmxPack(pack);
    // Opens the path by itself, so it needs no open pack.
    p = LoadZmx8Entry(path.c_str(), 2);
    EXPECT_NE(p, nullptr);
    FreeGraphic(p);
}

TEST(Packs, RoundTripOfMadePicturesLeavesNoFileOpen)
{
    TempDir dir;
    BitmapParts s;
    s.width = 7;
    s.height = 4;
    // Gives indices 0 to 2 over 7 x 4 pixels, with every fifth pixel forced to 0, so the rows mix
    // short runs of different values.
    for (int i = 0; i < 28; ++i) s.pixels.push_back(uint8_t(i % 5 ? i % 3 : 0));
    for (int i = 0; i < 4; ++i) s.palette.push_back({uint8_t(60 * i), 0, 255});
    std::string bmp = dir.Write("t.bmp", MakeBitmapFile(s));
    std::vector<std::vector<uint8_t>> entries;
    for (int trim = 0; trim < 2; ++trim) {
        int size = 0;
        ZMX_PICTURE* p = MakeZmx8ColorKey(bmp.c_str(), 0, 0, trim, &size);
        ASSERT_NE(p, nullptr);
        // The bytes are copied out before the picture is freed; size, set by the maker, is the
        // only record of their length.
        entries.emplace_back(zmx::Bytes(p), zmx::Bytes(p) + size);
        FreeGraphic(p);
        p = MakeZmx8FromBitmap(bmp.c_str(), &size);
        ASSERT_NE(p, nullptr);
        entries.emplace_back(zmx::Bytes(p), zmx::Bytes(p) + size);
        FreeGraphic(p);
    }
    entries.push_back(Hex("09 00 03 00 09 00 0A 00 05 00 FF FF").b);
    std::string path = dir.Write("round.zmx", Pack(entries));

    // Taken before the first pack call and compared after successful loads and after three
    // failures: a number out of range, a missing file and a refused table. Each of those paths has
    // to close what it opened.
    const int before = OpenDescriptors();
    EXPECT_EQ(GetZmxPackFileCount(path.c_str()), int(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        ZMX_PICTURE* p = LoadZmx8Entry(path.c_str(), int(i));
        ASSERT_NE(p, nullptr) << i;
        EXPECT_EQ(std::vector<uint8_t>(zmx::Bytes(p), zmx::Bytes(p) + entries[i].size()),
                  entries[i]);
        FreeGraphic(p);
    }
    EXPECT_EQ(LoadZmx8Entry(path.c_str(), 99), nullptr);
    EXPECT_EQ(LoadZmx8Entry(dir.File("none.zmx").c_str(), 0), nullptr);
    EXPECT_EQ(GetZmxPackFileCount(dir.Write("bad.zmx", {1, 0, 0, 0}).c_str()), 0);
    EXPECT_EQ(OpenDescriptors(), before);
}

} // namespace
