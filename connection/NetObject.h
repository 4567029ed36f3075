// The game-server connection: one TCP client socket polled without waiting once per frame, a
// 4096-byte incoming and outgoing buffer, the list of received messages and the list of queued
// outgoing frames.
#pragma once

#include "connection/FrameCodec.h"
#include "platform/Socket.h"

#include <cstdint>
#include <deque>
#include <vector>

// The root of the network objects.
class CNetObject {
public:
    virtual ~CNetObject() {}
    virtual void Update() {}
};

// An object that owns one socket (none until opened or attached).
class CSocketObject : public CNetObject {
public:
    ~CSocketObject() override;
    void Update() override; // the readiness test alone
    virtual void Send() {}
    virtual int Attach(int hSocket);
    virtual void Close();
    virtual void Read() {}
    virtual void OnError(const char* pszWhat) {}

    int GetSocket() const { return m_hSocket; }
    bool IsOpen() const { return m_hSocket != INVALID_SOCKET_FD; }

protected:
    int m_hSocket = INVALID_SOCKET_FD;
};

// A stream connection with its two byte buffers.
class Connect : public CSocketObject {
public:
    static constexpr int BUFFER_SIZE = 4096;
    static constexpr int OUTGOING_LIMIT = 4090; // of the outgoing buffer, this much is used

    // One frame of socket work: readiness test, receive, send, then cutting frames.
    void Update() override;
    void Send() override;
    int Attach(int hSocket) override;
    void Read() override;
    void OnError(const char* pszWhat) override; // one line in "error.log"
    virtual void ParsePackets() {}
    virtual void OnSend() {}
    // Appends raw bytes to the outgoing buffer; 0 (nothing written) when they do not fit.
    virtual int WritePacket(const void* pData, int nLength);
    // Appends a frame: the kind's marker, the body length (32-bit little-endian), the body.
    virtual int WriteFrame(int nKind, const void* pBody, int nLength);

    int GetFrameKind() const { return m_nFrameKind; }
    int GetIncomingCount() const { return m_nIncoming; }
    int GetOutgoingCount() const { return m_nOutgoing; }
    bool HasDataArrived() const { return m_bDataArrived != 0; }

protected:
    // Takes received bytes as a receive does (at most the free space); returns how many.
    int AcceptReceived(const void* pData, int nLength);
    void ResetBuffers();

    uint8_t m_bDataArrived = 0;
    uint8_t m_abyIncoming[BUFFER_SIZE];
    uint8_t m_abyOutgoing[BUFFER_SIZE];
    int m_nIncoming = 0;
    int m_nOutgoing = 0;
    int m_nFrameKind = FRAME_MINUS;
};

// One queued message: its bytes and the kind of its frame.
struct CPacket {
    std::vector<uint8_t> data;
    int nKind = FRAME_MINUS;
    int32_t Length() const { return static_cast<int32_t>(data.size()); }
};

// A first-in first-out list of packets.
class CPacketList {
public:
    void Push(CPacket packet) { m_List.push_back(std::move(packet)); }
    CPacket* Front() { return m_List.empty() ? nullptr : &m_List.front(); }
    void Pop()
    {
        if (!m_List.empty()) m_List.pop_front();
    }
    int Count() const { return static_cast<int>(m_List.size()); }
    void Clear() { m_List.clear(); }

private:
    std::deque<CPacket> m_List;
};

// The connection to the game server.
class CServerConnect : public Connect {
public:
    static constexpr int RECEIVED_LIMIT = 100;

    CServerConnect();
    ~CServerConnect() override;

    int Attach(int hSocket) override; // also empties both packet lists
    void Close() override;
    void Update() override;
    void ParsePackets() override;
    // The connect to the address set last, waiting at most the connect time-out; 1 opened, 0 not
    // (refused, unreachable or no answer in time).
    virtual int Open();
    virtual void OnConnect();
    virtual void OnReceive() {}
    virtual void OnClose() {}
    // Encodes the message for the current frame kind and queues it; 1 accepted, 0 refused.
    virtual int WriteBuffer(const void* pData, int nLength);

    // Only while closed (else 0): the dotted IPv4 text (null gives address 0) and the port.
    int SetAddress(const char* pszAddress, uint16_t wPort);
    uint32_t GetAddress() const { return m_dwAddress; } // network byte order
    uint16_t GetPort() const { return m_wPort; }        // network byte order

    void SetCloseWhenDrained() { m_bCloseWhenDrained = 1; }
    bool IsCloseWhenDrained() const { return m_bCloseWhenDrained != 0; }

    CPacketList& Received() { return m_Received; }
    CPacketList& Outgoing() { return m_Outgoing; }

    void SetFrameKeys(const FRAME_KEYS& keys) { m_Keys = keys; }
    // How long Open waits for the server to answer (tests shorten it).
    void SetConnectTimeout(int nMs) { m_nConnectTimeoutMs = nMs; }

protected:
    uint32_t m_dwAddress = 0;
    uint16_t m_wPort = 0;
    uint8_t m_bCloseWhenDrained = 0;
    int32_t m_nReceivedLimit = RECEIVED_LIMIT;
    int m_nConnectTimeoutMs = SOCK_CONNECT_TIMEOUT_MS;
    CPacketList m_Received;
    CPacketList m_Outgoing;
    FRAME_KEYS m_Keys;
    // Set by a bad frame: what is still buffered is not parsed.
    bool m_bStreamBroken = false;
};

// The connections the server object updates once per frame, in order (not owned).
class CConnectList : public CNetObject {
public:
    void Add(CNetObject* pObject);
    void Update() override;
    int Count() const { return static_cast<int>(m_List.size()); }

private:
    std::vector<CNetObject*> m_List;
};
