/*
 * Moves messages between a non-blocking TCP socket and two packet lists, one step per Update call.
 * Incoming bytes collect in a fixed buffer, ParsePackets cuts them into frames, and the decoded
 * messages wait in m_Received for the owner to pop. Outgoing messages are encoded into m_Outgoing
 * by WriteBuffer, copied to the outgoing buffer as space allows and sent from its front.
 * m_bDataArrived ties reading to parsing: it stays set while buffered bytes may still hold a whole
 * frame. SetAddress must come before Open, and both refuse to act while a socket is open.
 */
#include "connection/NetObject.h"

#include "connection/ServerLog.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>

// ---- CSocketObject ------------------------------------------------------------------------------

CSocketObject::~CSocketObject() { SockClose(m_hSocket); }

void CSocketObject::Update()
{
    if (!IsOpen()) return;
    SockReady ready;
    SockPoll(m_hSocket, &ready);
}

int CSocketObject::Attach(int hSocket)
{
    // Attaching the socket already held must not close it; a different one replaces and closes the
    // old.
    if (hSocket != m_hSocket) SockClose(m_hSocket);
    m_hSocket = hSocket;
    return 1;
}

void CSocketObject::Close()
{
    SockClose(m_hSocket);
    m_hSocket = INVALID_SOCKET_FD;
}

// ---- Connect ------------------------------------------------------------------------------------

void Connect::Update()
{
    if (!IsOpen()) return;
    SockReady ready;
    if (!SockPoll(m_hSocket, &ready)) {
        OnError("Select Error"); // the socket stays open
    } else {
        if (ready.bReadable) Read();
        // Read may just have closed the socket, so it is tested again before sending.
        if (IsOpen() && ready.bWritable) Send();
    }
    // Runs even without new bytes or after Read closed the socket, because the packet limit may
    // have left whole frames in the buffer.
    if (m_bDataArrived) ParsePackets();
}

void Connect::Read()
{
    int free = BUFFER_SIZE - m_nIncoming;
    // With a full buffer the receive would ask for zero bytes, and a result of 0 is taken below as
    // the server closing.
    if (free <= 0) return;
    ssize_t n = SockRecv(m_hSocket, m_abyIncoming + m_nIncoming, static_cast<size_t>(free));
    if (n > 0) {
        m_nIncoming += static_cast<int>(n);
        m_bDataArrived = 1;
    } else if (n == 0) {
        Close(); // the server closed
    } else {
        OnError("Recv Error(Connect::Read)");
        Close();
    }
}

void Connect::Send()
{
    if (m_nOutgoing <= 0) return;
    ssize_t n = SockSend(m_hSocket, m_abyOutgoing, static_cast<size_t>(m_nOutgoing));
    if (n < 0) {
        OnError("Write Error");
        Close();
        return;
    }
    // A send may take only part of the bytes; the rest moves to the front so the stream continues
    // in order.
    int sent = static_cast<int>(n);
    std::memmove(m_abyOutgoing, m_abyOutgoing + sent, static_cast<size_t>(m_nOutgoing - sent));
    m_nOutgoing -= sent;
    OnSend();
}

int Connect::Attach(int hSocket)
{
    CSocketObject::Attach(hSocket);
    ResetBuffers();
    return 1;
}

void Connect::OnError(const char* pszWhat) { ServerErrorLog("%s", pszWhat); }

int Connect::WritePacket(const void* pData, int nLength)
{
    // Comparing with the remaining space, not with a sum, keeps a huge nLength from overflowing.
    if (nLength < 0 || nLength > OUTGOING_LIMIT - m_nOutgoing || (nLength > 0 && !pData)) return 0;
    if (nLength > 0) std::memcpy(m_abyOutgoing + m_nOutgoing, pData, static_cast<size_t>(nLength));
    m_nOutgoing += nLength;
    return 1;
}

int Connect::WriteFrame(int nKind, const void* pBody, int nLength)
{
    // Header and body are checked together, so a header is never buffered without room for its
    // body. The largest frame, 5 + 4000 = 4005 bytes, fits an empty buffer of 4090, so the queue
    // cannot stall on size.
    if (nLength < 0 || FRAME_HEADER_SIZE + nLength > OUTGOING_LIMIT - m_nOutgoing) return 0;
    uint8_t header[FRAME_HEADER_SIZE];
    header[0] = FrameMarker(nKind);
    uint32_t length = static_cast<uint32_t>(nLength);
    std::memcpy(header + 1, &length, 4);
    WritePacket(header, FRAME_HEADER_SIZE);
    WritePacket(pBody, nLength);
    return 1;
}

int Connect::AcceptReceived(const void* pData, int nLength)
{
    int take = std::min(nLength, BUFFER_SIZE - m_nIncoming);
    if (take <= 0) return 0;
    std::memcpy(m_abyIncoming + m_nIncoming, pData, static_cast<size_t>(take));
    m_nIncoming += take;
    m_bDataArrived = 1;
    return take;
}

void Connect::ResetBuffers()
{
    m_nIncoming = 0;
    m_nOutgoing = 0;
    m_bDataArrived = 0;
}

// ---- CServerConnect -----------------------------------------------------------------------------

CServerConnect::CServerConnect() : m_Keys(ProcessFrameKeys()) {}

CServerConnect::~CServerConnect() {}

int CServerConnect::Attach(int hSocket)
{
    Connect::Attach(hSocket);
    m_Received.Clear();
    m_Outgoing.Clear();
    m_bStreamBroken = false;
    return 1;
}

void CServerConnect::Close()
{
    // Remembering the earlier state makes OnClose run once per open connection, even if Close is
    // called again.
    bool wasOpen = IsOpen();
    Connect::Close();
    if (wasOpen) OnClose();
}

int CServerConnect::SetAddress(const char* pszAddress, uint16_t wPort)
{
    if (IsOpen()) return 0;
    m_dwAddress = SockParseIPv4(pszAddress);
    m_wPort = htons(wPort);
    return 1;
}

int CServerConnect::Open()
{
    if (IsOpen()) return 0;
    if (m_dwAddress == INADDR_NONE) {
        OnError("Address = INADDR_NONE");
        return 0;
    }
    // Address 0 reaches this very host on Linux, where the original platform refuses to connect:
    // it fails as a refused connect does.
    if (m_dwAddress == 0) return 0;
    // The new socket stays in a local until the connect succeeds, so each failure path below must
    // close it itself and the object remains closed.
    int fd = SockOpenStream();
    if (fd == INVALID_SOCKET_FD) {
        OnError("Socket Error");
        return 0;
    }
    if (!SockSetKeepAlive(fd)) {
        OnError("Setsockopt (SO_KEEPALIVE) Error!");
        SockClose(fd);
        return 0;
    }
    if (!SockConnect(fd, m_dwAddress, m_wPort, m_nConnectTimeoutMs)) {
        SockClose(fd);
        return 0;
    }
    // A new connection starts clean: no bytes of the previous one, no frames queued for it, and a
    // quit or disconnect of the previous connection does not close this one.
    ResetBuffers();
    m_Outgoing.Clear();
    m_bCloseWhenDrained = 0;
    m_bStreamBroken = false;
    m_hSocket = fd;
    OnConnect();
    return 1;
}

void CServerConnect::OnConnect() { m_nFrameKind = FRAME_MINUS; }

// A result of 1 means queued, not sent. A 10-byte "-" message becomes 4 + 10 bytes plus 2 of
// padding, a 16-byte body and 21 bytes on the wire. The socket is not tested: what is queued while
// closed is dropped by the next successful Open.
int CServerConnect::WriteBuffer(const void* pData, int nLength)
{
    uint8_t body[FRAME_MAX_BODY];
    int length =
        EncodeFrameBody(m_nFrameKind, FrameKey(m_Keys, m_nFrameKind), pData, nLength, body);
    if (length < 0) return 0;
    CPacket packet;
    packet.data.assign(body, body + length);
    packet.nKind = m_nFrameKind;
    m_Outgoing.Push(std::move(packet));
    return 1;
}

void CServerConnect::ParsePackets()
{
    int used = 0;
    uint8_t packet[FRAME_MAX_BODY];
    // Stopping at the limit leaves m_bDataArrived set, so a later Update resumes once the owner
    // has popped messages.
    while (m_Received.Count() < m_nReceivedLimit) {
        FRAME_DECODED frame;
        FRAME_STATUS status = DecodeFrame(
            m_abyIncoming + used, static_cast<size_t>(m_nIncoming - used), m_Keys, packet, &frame);
        if (status == FRAME_NEED_MORE) {
            // Parsing again is pointless until Read adds bytes. The rest of the frame always has
            // room, since 4005 bytes is below the 4096 of the buffer.
            m_bDataArrived = 0;
            break;
        }
        if (status != FRAME_OK) {
            if (status != FRAME_BAD_MARKER) OnError("Package too large");
            // Nothing after a bad frame is parsed.
            Close();
            m_bStreamBroken = true;
            m_bDataArrived = 0;
            m_nIncoming = 0;
            // Leaves before the memmove below, whose size would go negative now that m_nIncoming
            // is 0. Messages decoded before the bad frame stay in m_Received.
            return;
        }
        used += frame.nConsumed;
        // Later WriteBuffer calls answer in the kind the server used last, even if that frame was
        // empty; messages already queued keep their own kind.
        m_nFrameKind = frame.nKind;
        // An empty "-" message carries nothing; handed out it would read as "no message".
        if (frame.nLength > 0) {
            CPacket p;
            p.data.assign(packet, packet + frame.nLength);
            p.nKind = frame.nKind;
            m_Received.Push(std::move(p));
        }
    }
    // One move after the loop drops all the parsed frames: with 50 bytes buffered and two frames
    // of 21, the last 8 go to the front.
    std::memmove(m_abyIncoming, m_abyIncoming + used, static_cast<size_t>(m_nIncoming - used));
    m_nIncoming -= used;
    if (used > 0) OnReceive();
}

void CServerConnect::Update()
{
    if (IsOpen())
        Connect::Update();
    else if (m_bDataArrived && !m_bStreamBroken)
        ParsePackets(); // frames the server sent before it closed, held back by the packet limit

    if (IsOpen()) {
        // Runs after the socket work, so frames buffered here go out in a later Update. A frame
        // that does not fit stays at the head of the list, which preserves the order.
        while (CPacket* p = m_Outgoing.Front()) {
            if (!WriteFrame(p->nKind, p->data.data(), p->Length())) break;
            m_Outgoing.Pop();
        }
    }
    // Both the list and the byte buffer must be empty, so a queued quit message is handed to the
    // socket before the close.
    if (m_bCloseWhenDrained && IsOpen() && m_Outgoing.Count() == 0 && m_nOutgoing == 0) Close();
}

// ---- CConnectList -------------------------------------------------------------------------------

void CConnectList::Add(CNetObject* pObject)
{
    // A duplicate would be updated twice per frame, so it is ignored, as is null.
    if (pObject && std::find(m_List.begin(), m_List.end(), pObject) == m_List.end())
        m_List.push_back(pObject);
}

void CConnectList::Update()
{
    for (CNetObject* p : m_List) p->Update();
}
