// The program's one service object: every platform service the libraries reach.
#pragma once

#include "foundation/Containers.h"
#include "foundation/Handle.h"
#include "interfaces/MJService.h"

// ---- Sound, music and speech; avatars ----
#include "host/services/AvatarCache.h"
#include "host/services/ServiceSound.h"
#include "interfaces/Quelbe.h"

#include <cstdint>
#include <string>
#include <vector>

// Copies a zero-terminated 8-bit text with its terminating zero; 1 when both pointers are set,
// else 0 and nothing is written. The destination must hold the whole source (the callers size it).
int CharToTCharCopy_(char* pszDest, const char* pszSource);

// One entry of the temper data the lobby sends.
struct TEMPER_DATA {
    int32_t nNumber = 0;
    std::string strText;
};

#include <cstddef>

struct DeviceBitmap;
class ZMX_PACK;
class CZmxTextFont;

// One tile picture pack with its index table: the names' positions are the pack's entry numbers.
struct ZMX_PACK_TABLE {
    std::string strPackPath;
    ZMX_PACK* pPack = nullptr;
    CVector_<std::string> FileNames;
};

// Copies the text between the double quotes that begin and end pszText into pszOut (at most
// nOutSize bytes with the terminating zero). An empty text gives an empty output. 1, or 0 for a
// null argument, missing quotes or an output too small.
int StringInQuotes(const char* pszText, char* pszOut, size_t nOutSize);

class CServiceClientW32 : public CMJService {
public:
    CServiceClientW32();
    ~CServiceClientW32() override;

    // ---- The interface, in slot order ----
    int Open(const char* pszFileName, int nMode) override;
    int Read(int hFile, void* pBuffer, int nCount) override;
    int Write(int hFile, const void* pBuffer, int nCount) override;
    void Close(int hFile) override;
    int Seek(int hFile, int nOffset, int nOrigin) override;
    int Size(int hFile) override;
    int FilePosition(int hFile) override;
    uint8_t GetChar(int hFile) override;
    uint8_t PutChar(int hFile, uint8_t byValue) override;
    int EOF_(int hFile) override;
    void SplitPath(const char* pszPath, char* pszDrive, char* pszDir, char* pszName,
                   char* pszExt) override;
    void MakePath(char* pszPath, const char* pszDrive, const char* pszDir, const char* pszName,
                  const char* pszExt) override;
    int GetMaxPath() override;
    int GetMaxDrive() override;
    int GetMaxDir() override;
    int GetMaxFileName() override;
    int GetMaxExt() override;
    tGraphic MakeZmx8(const char* pszFile, uint8_t byRed, uint8_t byGreen, uint8_t byBlue,
                      int bFlag, int* pnSize) override;
    tGraphic MakeZmx8(const char* pszFile, int* pnSize) override;
    tGraphic MakeZmx8(const char* pszColorFile, const char* pszMaskFile, int bFlag,
                      int* pnSize) override;
    tGraphic MakeZmx8(const char* pszFile, int16_t nX, int16_t nY, int bFlag, int* pnSize) override;
    tGraphic LoadZmx8(const char* pszPackFile, int nEntry) override;
    const char* GetDataLanguagePath() override;
    const char* GetDataRegularPath() override;
    const char* GetSoundLanguagePath() override;
    const char* GetSoundRegularPath() override;
    int IsFileExist(const char* pszPath) override;
    RC* OpenResourceScript(const char* pszPath) override;
    void CloseResourceScript(RC* pScript) override;
    int GetRootItemCount(RC* pScript) override;
    RC_ITEM_NODE* GetRootItem(RC* pScript, int nIndex) override;
    int GetItemType(RC_ITEM_NODE* pNode) override;
    int GetItemStyle(RC_ITEM_NODE* pNode) override;
    int GetItemEditStyle(RC_ITEM_NODE* pNode) override;
    int GetItemButtonStyle(RC_ITEM_NODE* pNode) override;
    int GetItemListBoxStyle(RC_ITEM_NODE* pNode) override;
    const char* GetItemCaption(RC_ITEM_NODE* pNode) override;
    int GetItemID(RC_ITEM_NODE* pNode) override;
    int GetItemX(RC_ITEM_NODE* pNode) override;
    int GetItemY(RC_ITEM_NODE* pNode) override;
    int GetItemWidth(RC_ITEM_NODE* pNode) override;
    int GetItemHeight(RC_ITEM_NODE* pNode) override;
    int GetItemFrameCount(RC_ITEM_NODE* pNode) override;
    int GetItemParam(RC_ITEM_NODE* pNode) override;
    const char* GetItemGraphicFile(RC_ITEM_NODE* pNode) override;
    const char* GetItemGraphicFile2(RC_ITEM_NODE* pNode) override;
    const char* GetItemGraphicFile3(RC_ITEM_NODE* pNode) override;
    const char* GetItemGraphicFile4(RC_ITEM_NODE* pNode) override;
    int GetItemVBorderParam1(RC_ITEM_NODE* pNode) override;
    int GetItemVBorderParam2(RC_ITEM_NODE* pNode) override;
    const char* GetItemVBorderFile(RC_ITEM_NODE* pNode) override;
    int GetItemHBorderParam1(RC_ITEM_NODE* pNode) override;
    int GetItemHBorderParam2(RC_ITEM_NODE* pNode) override;
    const char* GetItemHBorderFile(RC_ITEM_NODE* pNode) override;
    int GetChildItemCount(RC_ITEM_NODE* pNode) override;
    RC_ITEM_NODE* GetChildItem(RC_ITEM_NODE* pNode, int nIndex) override;
    int GetStaticID() override;
    int LoadRCString(int nID, char* pszBuffer, int nSize) override;
    const char* QueryRCProfile(int nID) override;
    SCREEN_BUFFER* CreateScreenBuffer(int nWidth, int nHeight, uint16_t wKeyColor) override;
    int GetScreenBufferPitch(SCREEN_BUFFER* pBuffer) override;
    uint16_t* GetScreenBufferBits(SCREEN_BUFFER* pBuffer) override;
    void ClearScreenBuffer(SCREEN_BUFFER* pBuffer, uint16_t wColor) override;
    void ReleaseScreenBuffer(SCREEN_BUFFER* pBuffer) override;
    int GetScreenBufferWidth(SCREEN_BUFFER* pBuffer) override;
    int GetScreenBufferHeight(SCREEN_BUFFER* pBuffer) override;
    SCREEN_BUFFER* SetScreenBuffer(SCREEN_BUFFER* pBuffer) override;
    SCREEN_BUFFER* GetScreenBuffer() override;
    int Blt(tGraphic pGraphic, SCREEN_BUFFER* pBuffer, int nDestX, int nDestY, int nSrcX, int nSrcY,
            int nWidth, int nHeight, uint8_t byAlpha, uint8_t byFlags) override;
    GRAPHIC_FREE_CALLBACK GetGraphicFreeCallback() override;
    uint16_t MakeColor(uint8_t byRed, uint8_t byGreen, uint8_t byBlue) override;
    int GraphicWidth(tGraphic pGraphic) override;
    int GraphicHeight(tGraphic pGraphic) override;
    int MoveTo(SCREEN_BUFFER* pBuffer, int nX, int nY, int* pnOldX, int* pnOldY) override;
    int LineTo(SCREEN_BUFFER* pBuffer, int nX, int nY, uint16_t wColor) override;
    tGraphic CreateCharacterGraphic(int nCharacter, int nValue) override;
    tGraphic CreateMedalGraphic(int nMedal) override;
    tGraphic CreateGuildMarkGraphic(int nGuild) override;
    tGraphic CreatePhotoGraphic(int nUser, int* pnState) override;
    tGraphic CreateGuildTrophyGraphic(int nTrophy) override;
    int QueryAvatarGraphic(int nPlatformID) override;
    int GetAvatarLayerCount(int nPlatformID) override;
    int GetAvatarData(int nPlatformID, int nLayer, int* pnOrder, int* pnX, int* pnY,
                      tGraphic* ppGraphic, int* pnFrameCount, CList_<int>* pFrameValues) override;
    int GetAvatarRect(int* pnX, int* pnY, int* pnWidth, int* pnHeight) override;
    void FreeAvatarData(int nPlatformID) override;
    int IntersectRect_(int nX1, int nY1, int nWidth1, int nHeight1, int nX2, int nY2, int nWidth2,
                       int nHeight2, int* pnX, int* pnY, int* pnWidth, int* pnHeight) override;
    int TextOutGraphic(SCREEN_BUFFER* pBuffer, int nX, int nY, int nWidthLimit, int nHeightLimit,
                       const char* pszText, uint16_t wTextColor, uint16_t wBackColor,
                       tFont pFont) override;
    int IsLocalCharacterCode(const char* pszText, int nLength, int nPosition) override;
    int IsLocalCharacterPair(uint8_t byLead, uint8_t byTrail) override;
    tFont CreateFont_(const char* pszFace, int nWidth, int nHeight) override;
    tFont CreatePointFont_(int nTenthsOfPoint, const char* pszFace) override;
    int GetTextExtent(tFont pFont, const char* pszText, int nLength, int* pnWidth,
                      int* pnHeight) override;
    tGraphic TextToGraphic(const char* pszText, tFont pFont, uint16_t wTextColor,
                           uint16_t wBackColor, int bKey, int nNumber) override;
    int ReleaseFont(tFont pFont) override;
    int CharToTCharCopy(char* pszDest, const char* pszSource) override;
    int TCharToCharCopy(char* pszDest, const char* pszSource) override;
    tGraphic ToolTipGraphic(const char* pszText, tFont pFont, uint16_t wTextColor,
                            uint16_t wBackColor, int bTransparent, int nAlign) override;
    uint32_t StartElapsedTime() override;
    uint32_t ElapsedTime() override;
    int GetMedalName(int nMedal, char* pszBuffer, int nSize) override;
    int GetMedalInfo(int nMedal, int* pnFirst, int* pnSecond, int (*panPairs)[2],
                     int* pnPairCount) override;
    int GetGuildName(int nGuild, char* pszBuffer, int nSize) override;
    int GetGuildTrophyName(int nTrophy, char* pszBuffer, int nSize) override;
    void ShowCursor_(int bShow) override;
    int GetCursorPosition(int* pnX, int* pnY) override;
    int GetKeyState_(int nGameKey) override;
    int ShowWindow_(int bShow) override;
    int MoveWindow_(int nX, int nY, int nWidth, int nHeight) override;
    int GetScreenWidth() override;
    int GetScreenHeight() override;
    int RegisterLobbyWindow() override;
    int NotifyLobbyNewTable() override;
    int NotifyLobbyStatus2() override;
    int NotifyLobbyStatus1() override;
    int RequestEncodenickname() override;
    int GetRogueCount() override;
    int GetRogue(int nIndex, char* pszBuffer, int nSize) override;
    int BGMConfig() override;
    int SoundEffectConfig() override;
    int SpeechEffectConfig() override;
    int FunnyAnimationConfig() override;
    int ChatBubbleConfig() override;
    int SystemCursorConfig() override;
    int MoneyDisplayConfig() override;
    int SpeechToneConfig() override;
    int SaveBGMConfig(int nValue) override;
    int SaveSoundEffectConfig(int nValue) override;
    int SaveSpeechEffectConfig(int nValue) override;
    int SaveFunnyAnimationConfig(int nValue) override;
    int SaveChatBubbleConfig(int nValue) override;
    int SaveSystemCursorConfig(int nValue) override;
    int SaveMoneyDisplayConfig(int nValue) override;
    int SaveSpeechToneConfig(int nTone) override;
    void LoadScoretemplate(int nIndex, int* pnValues, int* pnCount) override;
    void SaveScoretemplate(int nIndex, const int* pnValues, int nCount) override;
    int LoadActiveGameScore(int* pnLeading, int* pnValues, int* pnCount) override;
    int32_t PopInt32(char** ppCursor, int nBudget) override;
    int PopString(char** ppCursor, int nBudget, char* pszOut, int nOutSize) override;
    uint8_t PopUint8(char** ppCursor, int nBudget) override;
    float PopFloat(char** ppCursor, int nBudget) override;
    int16_t PopInt16(char** ppCursor, int nBudget) override;
    Handle__ PlaySpeech(int nGender, int nTone, int nSpeech) override;
    Handle__ PlayBGM(int nMusic) override;
    Handle__ PlaySoundEffect(int nEffect) override;
    void PlaySound_(Handle__ hSound, int bLoop) override;
    void StopSound(Handle__ hSound) override;
    void ReleaseSound(Handle__ hSound) override;
    int IsPlaying(Handle__ hSound) override;
    int MessageBox_(const char* pszText, const char* pszCaption) override;
    void ActivateToolTip(const char* pszText) override;
    void DeactivateToolTip() override;
    tGraphic CreateToolTipGraphic(const char* pszText, tFont pFont, uint16_t wTextColor,
                                  uint16_t wBackColor) override;
    void TraceMessage(const char* pszText) override;
    int GetTemperDataCount() override;
    int GetTemperData(int nIndex, int* pnNumber, char* pszBuffer, int nSize) override;
    int OpenInExplorer(const char* pszAddress) override;

    // ---- Program-only operations ----
    // Handles of the platform layer, opaque to the service.
    typedef void* InstanceHandle;
    typedef void* WindowHandle;
    typedef CAudioDevice* SoundDevice;

    // Each setter stores its argument and returns the value it replaces.
    InstanceHandle SetInstance(InstanceHandle hInstance);
    WindowHandle SetWindow(WindowHandle hWnd);
    SoundDevice SetDirectSound(SoundDevice pDirectSound);
    // Called on every idle pass of the main loop; nothing to do.
    void OnIdle() {}

    // ---- Tool tip of the main window (ServiceWindow.cpp) ----
    // Makes the tool (once the main window is set); ActivateToolTip then shows it.
    void CreateToolTipWindow();
    int IsToolTipActive();
    // The text the tool tip shows, "" when none.
    const char* GetToolTipText();
    // Pointer motion over the window while the tool tip is shown; nothing to do.
    void RelayToolTipEvent(uintptr_t wParam, intptr_t lParam);

    // ---- Resource scripts and their tables (program-only) ----
    // Reads the numbered texts, the dialog-script profile and the two speech tables at start-up.
    void LoadResourceTables();
    // Builds the child nodes of a node over its item's children, recursively.
    void BuildItemTree(RC_ITEM_NODE* pNode);
    // Frees a node's children (depth first), then the node.
    void FreeItem(RC_ITEM_NODE* pNode);

    // ---- State, in this order ----
    uint32_t m_dwElapsedStart = 0;            // clock reading of the last StartElapsedTime
    WindowHandle m_hWnd = nullptr;            // the main window
    InstanceHandle m_hInstance = nullptr;     // the program instance
    SoundDevice m_pDirectSound = nullptr;     // the sound device every sound buffer is made from
    WindowHandle m_hToolTip = nullptr;        // the tool-tip window
    std::string m_strToolTip;                 // the text the tool tip shows
    int32_t m_bToolTipActive = 0;             // 1 while the tool tip is shown
    CVector_<TEMPER_DATA> m_TemperData;       // temper data received from the lobby
    SCREEN_BUFFER* m_pScreenBuffer = nullptr; // the screen buffer presented each frame
    CVector_<std::string> m_RogueList;        // the rogue list received from the lobby

    // ---- Lists the lobby sends (ServiceLobby.cpp) ----
    // Appends a non-empty name; a null or empty one is ignored.
    void AppendRogueList(const char* pszName);
    // Appends an entry; a null text is ignored.
    void AppendTemperData(int nNumber, const char* pszText);

    // ---- Sound, music and speech (ServiceSound.cpp) ----
    int RegSound(const char* pszPath, Handle__ hSound);
    int QuerySound(const char* pszPath, Handle__* phSound);
    int UnregSound(Handle__ hSound);
    CAryE_<CList_<SOUND_ENTRY>> m_SoundTable = MakeSoundTable();

    // ---- Avatars (ServiceAvatar.cpp) ----
    int AvatarReceived(int nPlatformID);
    void RelineAvatar(int nPlatformID);
    int GetAvatarCacheCount();
    int GetPendingAvatarId(int* pnPlatformID);
    // The first entry with the id, or null; and whether an entry is still in the cache.
    AVATAR_CACHE* FindAvatarCache(int nPlatformID);
    bool HasAvatarCache(const AVATAR_CACHE* pEntry) const;
    static DeviceBitmap* Row2Column(const DeviceBitmap* pBitmap, int nFrames);
    // The bound avatar library and the maker of layer pictures (both null until set).
    void SetAvatarLibrary(const QuelbeApi* pQuelbe) { m_pQuelbe = pQuelbe; }
    void SetAvatarPictureMaker(AVATAR_PICTURE_MAKER pfnMake, GRAPHIC_FREE_CALLBACK pfnFree)
    {
        m_pfnAvatarPicture = pfnMake;
        m_pfnAvatarPictureFree = pfnFree;
    }
    // Where the avatar trace lines go (the trace-window client); null drops them.
    void SetAvatarTrace(void (*pfnTrace)(const char* pszLine)) { m_pfnAvatarTrace = pfnTrace; }
    void AvatarTrace(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
    CAvatarCacheList m_AvatarCache;
    const QuelbeApi* m_pQuelbe = nullptr;
    AVATAR_PICTURE_MAKER m_pfnAvatarPicture = nullptr;
    GRAPHIC_FREE_CALLBACK m_pfnAvatarPictureFree = nullptr;
    void (*m_pfnAvatarTrace)(const char* pszLine) = nullptr;

    // ---- Pictures, screen buffers, fonts and tile packs: program-only operations and state
    // (ServicePictures.cpp, ServiceFonts.cpp, ServiceTilePacks.cpp) ----
    tGraphic BitmapToGraphic(const DeviceBitmap* pBitmap);
    tGraphic BitmapAlphaToPic16M2(const DeviceBitmap* pColor, const DeviceBitmap* pAlpha);
    int InitZmxPack();
    ZMX_PACK_TABLE* BuildZmxPackTable(const char* pszPackPath, const char* pszTablePath);
    void ReleaseZmxPack();
    ZMX_PICTURE* LoadZmx8(const char* pszFileName);
    // As LoadZmx8, with the picture's byte count written to *pnSize (may be null).
    ZMX_PICTURE* LoadZmx8Sized(const char* pszFileName, uint32_t* pnSize);
    // The path to open for a file name the libraries give (the platform's path resolution).
    static std::string NativeFilePath(const char* pszPath);
    // The font a font cell holds; the system font for a null cell; null for an empty cell.
    static const CZmxTextFont* TextFontOf(tFont pFont);
    // (m_pScreenBuffer, the presented buffer, is among the state above.)
    CVector_<ZMX_PACK_TABLE*> m_ZmxPackTables;
    // ---- end of pictures, fonts and tile packs ----
};

// The one service object of the program: a function-local static, made on first use (the
// program's first statement uses it) and destroyed after main returns.
CServiceClientW32& ServiceObject();
