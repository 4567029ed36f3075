#include "host/WindowProc.h"

#include "foundation/ErrorLog.h"
#include "foundation/TextException.h"
#include "host/AvatarQueue.h"
#include "host/services/LobbyLink.h"
#include "host/MJEntry.h"
#include "host/WinMain.h"
#include "interfaces/WindowMessages.h"
#include "host/services/ServiceClientW32.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Path.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>

uint32_t g_adwKeyState[KEY_SLOT_COUNT];
uint32_t g_dwLastKeyPoll = 0;

namespace {

std::unique_ptr<CPlatformWindow> g_pMainWindow;
GAME_INPUT_SINK g_pfnGameInputSink = nullptr;

void GameInput(int nMessage, intptr_t wParam, intptr_t lParam)
{
    if (g_pfnGameInputSink)
        g_pfnGameInputSink(nMessage, wParam, lParam);
    else
        g_MJEntry.GUIMessageCallback(nMessage, wParam, lParam);
}

void LogLastError(const char* what)
{
    WriteErrorLog("%s: %s", what, std::strerror(errno));
}

} // namespace

void SetGameInputSink(GAME_INPUT_SINK pfnSink) { g_pfnGameInputSink = pfnSink; }

int VirtualKeyToGameKey(int nVirtualKey, const CPlatformWindow* pWindow)
{
    switch (nVirtualKey) {
    case VK_BACK: return 5;
    case VK_TAB: return 6;
    case VK_RETURN: return 8;
    case VK_SHIFT: return pWindow && pWindow->IsKeyDown(VK_LSHIFT) ? 144 : 145;
    case VK_CONTROL: return pWindow && pWindow->IsKeyDown(VK_LCONTROL) ? 146 : 147;
    case VK_ESCAPE: return 21;
    case VK_SPACE: return 26;
    case VK_PRIOR: return 27;
    case VK_NEXT: return 28;
    case VK_END: return 29;
    case VK_HOME: return 30;
    case VK_LEFT: return 31;
    case VK_UP: return 32;
    case VK_RIGHT: return 33;
    case VK_DOWN: return 34;
    case VK_INSERT: return 39;
    case VK_DELETE: return 40;
    default: break;
    }
    if (nVirtualKey >= '0' && nVirtualKey <= '9') return nVirtualKey;
    if (nVirtualKey >= 'A' && nVirtualKey <= 'Z') return nVirtualKey;
    if (nVirtualKey >= VK_F1 && nVirtualKey <= VK_F12) return 118 + (nVirtualKey - VK_F1);
    return 160;
}

int CharToGameChar(int nChar)
{
    if (nChar == 8) return 11;
    if (nChar == 27) return 12;
    return nChar;
}

int GameKeyToSlot(int nGameKey)
{
    if (nGameKey >= 1 && nGameKey <= 41) return nGameKey - 1;
    if (nGameKey >= 48 && nGameKey <= 57) return nGameKey - 7;
    if (nGameKey >= 65 && nGameKey <= 159) return nGameKey - 14;
    return -1;
}

const std::vector<int>& PolledKeys()
{
    static const std::vector<int> keys = [] {
        std::vector<int> k;
        for (int c = 'A'; c <= 'Z'; ++c) k.push_back(c);
        for (int c = '0'; c <= '9'; ++c) k.push_back(c);
        for (int v : {VK_TAB, VK_RETURN, VK_BACK, VK_DELETE, VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_HOME, VK_END, VK_INSERT})
            k.push_back(v);
        for (int v = VK_F1; v <= VK_F12; ++v) k.push_back(v);
        for (int v : {VK_ESCAPE, VK_PRIOR, VK_NEXT}) k.push_back(v);
        return k;
    }();
    return keys;
}

WINDOW_PLACE PlaceWindow(int nScreenWidth, int nScreenHeight, int nFrameWidth, int nFrameHeight, int nCaptionHeight,
                         int nClientWidth, int nClientHeight)
{
    WINDOW_PLACE place;
    place.width = nFrameWidth + nClientWidth;
    place.height = nFrameHeight + nClientHeight;
    place.x = nScreenWidth / 2 - place.width / 2;
    place.y = nScreenHeight / 2 - place.height / 2 - nCaptionHeight;
    return place;
}

CPlatformWindow* InitWindow(void* hInstance, int bFramed)
{
    ZGUARD_BEGIN
        std::unique_ptr<CPlatformWindow> window = CPlatformWindow::Create("Tilmora", bFramed != 0, 800, 600, &WindowProc);
        if (!window) {
            WriteErrorLog("InitWindow: RegisterClassEx fail!");
            return nullptr;
        }
        int l, t, r, b;
        window->GetFrame(l, t, r, b);
        // The caption is the part of the top frame above the plain border.
        const int caption = bFramed ? std::max(0, t - b) : 0;
        WINDOW_PLACE place = PlaceWindow(window->ScreenWidth(), window->ScreenHeight(), l + r, t + b, caption);
        window->Move(place.x, place.y, place.width, place.height);
        g_pMainWindow = std::move(window);
        return g_pMainWindow.get();
    ZGUARD_END(WriteErrorLog, "InitWindow(%p)", hInstance)
}

CPlatformWindow* MainWindow() { return g_pMainWindow && g_pMainWindow->IsWindow() ? g_pMainWindow.get() : nullptr; }

void DestroyMainWindow()
{
    // The object itself stays until the process ends: other threads may still try to post to it,
    // which then fails.
    if (g_pMainWindow) g_pMainWindow->Destroy();
}

void UpdateKeyState()
{
    ZGUARD_BEGIN
        CPlatformWindow* window = MainWindow();
        if (!window || !window->HasFocus()) return;
        const uint32_t now = ClockMilliseconds();
        if (now - g_dwLastKeyPoll <= 50) return;
        g_dwLastKeyPoll = now;
        for (int vk : PolledKeys()) {
            const int code = VirtualKeyToGameKey(vk, window);
            const int slot = GameKeyToSlot(code);
            if (slot < 0) continue;
            if (window->IsKeyDown(vk)) {
                if (g_adwKeyState[slot] == KEY_CELL_UP) {
                    GameInput(15, code, 0);
                    if (vk == VK_F12) SaveScreenShot();
                }
                g_adwKeyState[slot] = KEY_CELL_DOWN;
            } else {
                if (g_adwKeyState[slot] == KEY_CELL_DOWN) GameInput(16, code, 0);
                g_adwKeyState[slot] = KEY_CELL_UP;
            }
        }
    ZGUARD_END(WriteErrorLog, "UpdateKeyState")
}

intptr_t WindowProc(CPlatformWindow* pWindow, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    ZGUARD_BEGIN
        switch (message) {
        case WM_DESTROY:
            g_MJEntry.OnExit();
            break;
        case WM_SETFOCUS:
            g_MJEntry.OnSetFocus();
            break;
        case WM_KILLFOCUS:
            g_MJEntry.OnKillFocus();
            break;
        case WM_CLOSE:
            // Only a request: the client decides, and the loop ends once both quit flags are set.
            g_MJEntry.OnQuitGame();
            return 0;
        case WM_COPYDATA:
            if (const auto* record = reinterpret_cast<const COPYDATA_RECORD*>(lParam))
                LobbyLink().OnCopyData(static_cast<uint32_t>(record->dwData), record->lpData, record->cbData);
            return 1;
        case WM_NOTIFY:
            if (auto* request = reinterpret_cast<TOOLTIP_TEXT_REQUEST*>(lParam); request && request->code == TTN_GETDISPINFOA)
                request->pszText = ServiceObject().GetToolTipText();
            break;
        case WM_NCMOUSEMOVE:
            GameInput(35, 0, lParam);
            break;
        case WM_KEYDOWN:
        case WM_KEYUP:
            if (wParam == VK_SHIFT || wParam == VK_CONTROL || wParam == VK_SPACE) {
                GameInput(message == WM_KEYDOWN ? 15 : 16, VirtualKeyToGameKey(static_cast<int>(wParam), pWindow), lParam);
                g_dwLastKeyPoll = ClockMilliseconds();
            } else {
                UpdateKeyState();
            }
            break;
        case WM_CHAR:
            GameInput(17, CharToGameChar(static_cast<int>(wParam)), lParam);
            break;
        case WM_MOUSEMOVE:
            GameInput(6, static_cast<intptr_t>(wParam), lParam);
            if (ServiceObject().IsToolTipActive()) ServiceObject().RelayToolTipEvent(wParam, lParam);
            break;
        case WM_LBUTTONDOWN: GameInput(2, static_cast<intptr_t>(wParam), lParam); break;
        case WM_LBUTTONUP: GameInput(3, static_cast<intptr_t>(wParam), lParam); break;
        case WM_LBUTTONDBLCLK: GameInput(27, static_cast<intptr_t>(wParam), lParam); break;
        case WM_RBUTTONDOWN: GameInput(4, static_cast<intptr_t>(wParam), lParam); break;
        case WM_RBUTTONUP: GameInput(5, static_cast<intptr_t>(wParam), lParam); break;
        case WM_RBUTTONDBLCLK: GameInput(28, static_cast<intptr_t>(wParam), lParam); break;
        case LM_PHOTO_ARRIVAL:
            OnPhotoArrival(static_cast<int>(wParam), reinterpret_cast<DeviceBitmap*>(lParam));
            break;
        case LM_CONNECT_GAMESERVER:
            if (LobbyLink().OnConnectGameServer() != 1) return static_cast<intptr_t>(static_cast<int32_t>(0x80000000u));
            break;
        case LM_AVATAR_ARRIVAL:
            if (CAvatarQueue* queue = AvatarQueue()) queue->OnArrival(wParam, lParam);
            break;
        default:
            break;
        }
        return 0;
    ZGUARD_END(WriteErrorLog, "WindowProc(%p, %d, %d, %d)", static_cast<void*>(pWindow), static_cast<int>(message),
               static_cast<int>(wParam), static_cast<int>(lParam))
}

// ---- Screenshots ----

int NextScreenShotNumber(const std::string& folder)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir) return 0;
    bool any = false;
    long best = 0;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name.size() < 8 || !EqualNoCaseBig5(name.substr(0, 4), "Zarn") ||
            !EqualNoCaseBig5(name.substr(name.size() - 4), ".bmp"))
            continue;
        any = true;
        // The highest number so far wins, so that no earlier picture is ever written over.
        std::string digits = name.substr(4, name.size() - 8);
        if (digits.empty() || digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), ::isdigit)) continue;
        best = std::max(best, std::strtol(digits.c_str(), nullptr, 10));
    }
    closedir(dir);
    return any ? static_cast<int>(best + 1) : 0;
}

BITMAP_INFO* MakeBitmapInfo(const DeviceBitmap& bitmap)
{
    if (!bitmap.IsValid()) {
        WriteErrorLog("MakeBitmapInfo: The parameter is incorrect.");
        return nullptr;
    }
    auto* info = new BITMAP_INFO;
    const int bits = 32;
    info->biWidth = bitmap.width;
    info->biHeight = bitmap.height;
    info->biPlanes = 1;
    info->biBitCount = bits;
    info->colours.assign(1, 0); // for 32 bits a single entry, not written (no colours used)
    info->biClrUsed = 0;
    info->biSizeImage = static_cast<uint32_t>(((bitmap.width * bits + 31) & ~31) / 8 * bitmap.height);
    return info;
}

int WriteBitmapFile(const char* pszPath, const BITMAP_INFO* pInfo, const DeviceBitmap& bitmap)
{
    if (!pszPath || !pInfo || !bitmap.IsValid()) return 0;
    // Bottom-up rows of blue, green, red, unused.
    std::string pixels(pInfo->biSizeImage, '\0');
    const size_t stride = static_cast<size_t>(bitmap.width) * 4;
    for (int y = 0; y < bitmap.height; ++y)
        std::memcpy(&pixels[static_cast<size_t>(bitmap.height - 1 - y) * stride], &bitmap.pixels[static_cast<size_t>(y) * bitmap.width],
                    stride);
    FILE* file = OpenFile(pszPath, "w+b");
    if (!file) return 0;
    auto put16 = [](std::string& s, uint16_t v) { s.push_back(char(v & 0xFF)); s.push_back(char(v >> 8)); };
    auto put32 = [](std::string& s, uint32_t v) {
        for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xFF));
    };
    const uint32_t offset = 14 + pInfo->biSize + 4 * pInfo->biClrUsed;
    std::string head;
    head += "BM";
    put32(head, offset + pInfo->biSizeImage);
    put16(head, 0);
    put16(head, 0);
    put32(head, offset);
    put32(head, pInfo->biSize);
    put32(head, static_cast<uint32_t>(pInfo->biWidth));
    put32(head, static_cast<uint32_t>(pInfo->biHeight));
    put16(head, pInfo->biPlanes);
    put16(head, pInfo->biBitCount);
    put32(head, pInfo->biCompression);
    put32(head, pInfo->biSizeImage);
    put32(head, static_cast<uint32_t>(pInfo->biXPelsPerMeter));
    put32(head, static_cast<uint32_t>(pInfo->biYPelsPerMeter));
    put32(head, pInfo->biClrUsed);
    put32(head, pInfo->biClrImportant);
    for (uint32_t i = 0; i < pInfo->biClrUsed && i < pInfo->colours.size(); ++i) put32(head, pInfo->colours[i]);
    bool ok = std::fwrite(head.data(), 1, head.size(), file) == head.size() &&
              std::fwrite(pixels.data(), 1, pixels.size(), file) == pixels.size();
    ok = std::fclose(file) == 0 && ok;
    return ok ? 1 : 0;
}

void SaveScreenShot()
{
    CPlatformWindow* window = MainWindow();
    if (!window) return;
    const std::string folder = ResolvePath("..\\Picture");
    struct stat st;
    if (stat(folder.c_str(), &st) != 0 && mkdir(folder.c_str(), 0755) != 0) {
        LogLastError("SaveScreenShot: CreateDirectory");
        return;
    }
    const int n = NextScreenShotNumber(folder);
    int width = 0, height = 0;
    if (SCREEN_BUFFER* buffer = ServiceObject().GetScreenBuffer()) {
        width = buffer->nWidth;
        height = buffer->nHeight;
    } else {
        window->GetClientSize(width, height); // no screen buffer yet: the client area
    }
    char path[64];
    std::snprintf(path, sizeof path, "..\\Picture\\Zarn%04d.bmp", n);
    DeviceBitmap bitmap = window->CaptureClient(width, height);
    std::unique_ptr<BITMAP_INFO> info(MakeBitmapInfo(bitmap));
    if (info) WriteBitmapFile(path, info.get(), bitmap);
}
