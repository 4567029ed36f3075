// OnCopyData with any kind and any bytes: the first byte picks the kind (one of the lobby's, or
// any other value), the second the launch mode, the rest is the payload.
#include "host/services/LobbyLink.h"
#include "host/services/ServiceClientW32.h"

#include <cstring>
#include <vector>

namespace {

class CFuzzGame : public CLobbyGame {
public:
    int mode = 0;
    void OnAccountNicknameReceived(const char* account, const char* nickname) override
    {
        m_length += std::strlen(account) + std::strlen(nickname);
    }
    void OnEncodenicknameReceived(const char* text) override { m_length += std::strlen(text); }
    void OnGameServerAddressReceived(const char* address, uint16_t) override
    {
        m_length += std::strlen(address);
    }
    int Connect(const char*, uint16_t) override { return 1; }
    int SendOutMessage(const char* message, int size) override
    {
        m_length += std::strlen(message) + static_cast<size_t>(size);
        return 1;
    }
    void PostToMainWindow(uint32_t, uintptr_t, intptr_t) override {}
    int LaunchMode() override { return mode; }
    void SetLaunchMode(int value) override { mode = value; }
    const char* StartupText(int) override { return "default"; }
    void ShowConnectFailure() override {}

private:
    size_t m_length = 0;
};

const uint32_t kKinds[] = {2, 3, 7, 12, 15, 17, 23, 24, 25, 28, 30, 35};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    static CFuzzGame game;
    static CServiceClientW32 service;
    static CLobbyLink link;
    link.Attach(&game, &service);
    uint32_t kind = data[0] < 2 * std::size(kKinds) ? kKinds[data[0] % std::size(kKinds)] : data[0];
    game.mode = data[1] % 5;
    // An exact-size heap copy, so that any read past the payload is caught.
    std::vector<uint8_t> payload(data + 2, data + size);
    uint8_t* bytes = payload.empty() ? nullptr : new uint8_t[payload.size()];
    if (bytes) std::memcpy(bytes, payload.data(), payload.size());
    link.OnCopyData(kind, bytes, static_cast<uint32_t>(payload.size()));
    delete[] bytes;
    if (service.m_RogueList.size() > 10000) service.m_RogueList.clear();
    if (service.m_TemperData.size() > 10000) service.m_TemperData.clear();
    return 0;
}
