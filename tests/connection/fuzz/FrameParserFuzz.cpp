// Fuzz target for the frame parser of the game-server connection: arbitrary received bytes,
// handed over in arbitrary splits. Whatever the splits, the packets cut and whether the stream
// is refused must be the same as when the bytes arrive in as few receives as the buffer allows.
// Input: byte 0 gives the number of split sizes (mod 17), then the split sizes (each 1..256),
// then the received bytes.
#include "connection/NetObject.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class FuzzConnect : public CServerConnect {
public:
    using CServerConnect::AcceptReceived;
    bool Broken() const { return m_bStreamBroken; }
};

struct Outcome {
    std::vector<std::string> packets;
    bool bBroken = false;
    bool operator==(const Outcome&) const = default;
};

Outcome Run(const uint8_t* data, size_t size, const uint8_t* splits, size_t nSplits)
{
    FuzzConnect conn;
    conn.SetFrameKeys(FRAME_DEFAULT_KEYS);
    Outcome out;
    size_t pos = 0;
    size_t next = 0;
    for (int guard = 0; guard < 1000000 && !conn.Broken(); ++guard) {
        if (pos < size) {
            size_t want = nSplits ? static_cast<size_t>(splits[next++ % nSplits]) + 1 : size - pos;
            if (want > size - pos) want = size - pos;
            pos += static_cast<size_t>(conn.AcceptReceived(data + pos, static_cast<int>(want)));
        } else if (!conn.HasDataArrived()) {
            break;
        }
        conn.ParsePackets();
        if (conn.Received().Count() > CServerConnect::RECEIVED_LIMIT) std::abort();
        if (conn.GetIncomingCount() < 0 || conn.GetIncomingCount() > Connect::BUFFER_SIZE)
            std::abort();
        while (CPacket* p = conn.Received().Front()) {
            if (p->data.empty() || p->data.size() > static_cast<size_t>(FRAME_MAX_BODY))
                std::abort();
            out.packets.emplace_back(p->data.begin(), p->data.end());
            conn.Received().Pop();
        }
        if (pos >= size && !conn.HasDataArrived()) break;
    }
    out.bBroken = conn.Broken();
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    size_t nSplits = data[0] % 17;
    if (size < 1 + nSplits) return 0;
    const uint8_t* splits = data + 1;
    const uint8_t* stream = data + 1 + nSplits;
    size_t n = size - 1 - nSplits;
    Outcome split = Run(stream, n, splits, nSplits);
    Outcome whole = Run(stream, n, nullptr, 0);
    if (!(split == whole)) std::abort();
    return 0;
}
