// A service that answers every operation as a missing object does; tests derive from it and
// override only the operations they exercise.
#pragma once

#include "foundation/Handle.h"
#include "interfaces/MJService.h"

// Holds no data of its own, so no call here changes what a later one answers: a value saved,
// selected or played leaves no trace. Arguments are ignored, and pointer arguments are neither
// read nor written, so an output keeps whatever the caller put there. Because each method is
// marked override, a signature changed in CMJService stops the build here instead of silently
// adding a second method. A pure virtual method added to CMJService needs an answer here too, or
// the derived test classes become abstract.
class CNullService : public CMJService {
public:
    int Open(const char* pszFileName, int nMode) override { return 0; }
    // Reports no bytes and leaves pBuffer as it was, so a caller that ignores the count works on
    // its own old buffer content.
    int Read(int hFile, void* pBuffer, int nCount) override { return 0; }
    // Accepts no bytes whatever nCount is. Code that repeats the call until everything is written
    // makes no progress, so a test of such code has to override it.
    int Write(int hFile, const void* pBuffer, int nCount) override { return 0; }
    void Close(int hFile) override {}
    int Seek(int hFile, int nOffset, int nOrigin) override { return 0; }
    int Size(int hFile) override { return 0; }
    int FilePosition(int hFile) override { return 0; }
    // The 0 cannot be told from a zero byte in a file.
    uint8_t GetChar(int hFile) override { return 0; }
    uint8_t PutChar(int hFile, uint8_t byValue) override { return 0; }
    // The underscore matters: EOF is a macro of the C standard I/O header, and a method of that
    // bare name would be rewritten by the preprocessor. The answer is "not at the end", so a loop
    // that reads until this turns nonzero does not finish unless the test overrides it.
    int EOF_(int hFile) override { return 0; }
    // Not even a terminating zero is written to the four parts, so a caller with uninitialised
    // buffers must not read them as strings afterwards.
    void SplitPath(const char* pszPath, char* pszDrive, char* pszDir, char* pszName,
                   char* pszExt) override
    {}
    void MakePath(char* pszPath, const char* pszDrive, const char* pszDir, const char* pszName,
                  const char* pszExt) override
    {}
    // A buffer sized by this or the four limits below would have no room even for a terminating
    // zero. A test that overrides SplitPath or MakePath for code sizing its buffers this way needs
    // the limits as well.
    int GetMaxPath() override { return 0; }
    int GetMaxDrive() override { return 0; }
    int GetMaxDir() override { return 0; }
    int GetMaxFileName() override { return 0; }
    int GetMaxExt() override { return 0; }
    // The name has four overloads. A derived class that overrides one of them hides the other
    // three from calls made through the derived type; calls through a CMJService pointer or
    // reference are not affected. *pnSize is left unset in all four.
    tGraphic MakeZmx8(const char* pszFile, uint8_t byRed, uint8_t byGreen, uint8_t byBlue,
                      int bFlag, int* pnSize) override
    {
        return nullptr;
    }
    tGraphic MakeZmx8(const char* pszFile, int* pnSize) override { return nullptr; }
    tGraphic MakeZmx8(const char* pszColorFile, const char* pszMaskFile, int bFlag,
                      int* pnSize) override
    {
        return nullptr;
    }
    tGraphic MakeZmx8(const char* pszFile, int16_t nX, int16_t nY, int bFlag, int* pnSize) override
    {
        return nullptr;
    }
    tGraphic LoadZmx8(const char* pszPackFile, int nEntry) override { return nullptr; }
    const char* GetDataLanguagePath() override { return nullptr; }
    const char* GetDataRegularPath() override { return nullptr; }
    const char* GetSoundLanguagePath() override { return nullptr; }
    const char* GetSoundRegularPath() override { return nullptr; }
    int IsFileExist(const char* pszPath) override { return 0; }
    // With no script to hand out, the null result goes together with the zero counts and null
    // nodes below. The item getters do not look at their node, so passing null to them is harmless
    // here.
    RC* OpenResourceScript(const char* pszPath) override { return nullptr; }
    void CloseResourceScript(RC* pScript) override {}
    // A loop bounded by this count does not reach GetRootItem. Override the two together: a count
    // of 2 with GetRootItem left alone hands the caller two null nodes.
    int GetRootItemCount(RC* pScript) override { return 0; }
    RC_ITEM_NODE* GetRootItem(RC* pScript, int nIndex) override { return nullptr; }
    int GetItemType(RC_ITEM_NODE* pNode) override { return 0; }
    int GetItemStyle(RC_ITEM_NODE* pNode) override { return 0; }
    int GetItemEditStyle(RC_ITEM_NODE* pNode) override { return 0; }
    int GetItemButtonStyle(RC_ITEM_NODE* pNode) override { return 0; }
    int GetItemListBoxStyle(RC_ITEM_NODE* pNode) override { return 0; }
    const char* GetItemCaption(RC_ITEM_NODE* pNode) override { return nullptr; }
    int GetItemID(RC_ITEM_NODE* pNode) override { return 0; }
    int GetItemX(RC_ITEM_NODE* pNode) override { return 0; }
    int GetItemY(RC_ITEM_NODE* pNode) override { return 0; }
    int GetItemWidth(RC_ITEM_NODE* pNode) override { return 0; }
    int GetItemHeight(RC_ITEM_NODE* pNode) override { return 0; }
    int GetItemFrameCount(RC_ITEM_NODE* pNode) override { return 0; }
    int GetItemParam(RC_ITEM_NODE* pNode) override { return 0; }
    const char* GetItemGraphicFile(RC_ITEM_NODE* pNode) override { return nullptr; }
    const char* GetItemGraphicFile2(RC_ITEM_NODE* pNode) override { return nullptr; }
    const char* GetItemGraphicFile3(RC_ITEM_NODE* pNode) override { return nullptr; }
    const char* GetItemGraphicFile4(RC_ITEM_NODE* pNode) override { return nullptr; }
    int GetItemVBorderParam1(RC_ITEM_NODE* pNode) override { return 0; }
    int GetItemVBorderParam2(RC_ITEM_NODE* pNode) override { return 0; }
    const char* GetItemVBorderFile(RC_ITEM_NODE* pNode) override { return nullptr; }
    int GetItemHBorderParam1(RC_ITEM_NODE* pNode) override { return 0; }
    int GetItemHBorderParam2(RC_ITEM_NODE* pNode) override { return 0; }
    const char* GetItemHBorderFile(RC_ITEM_NODE* pNode) override { return nullptr; }
    // Zero children ends a recursive walk at the node it started from. As with the root items, a
    // nonzero count needs GetChildItem overridden too.
    int GetChildItemCount(RC_ITEM_NODE* pNode) override { return 0; }
    RC_ITEM_NODE* GetChildItem(RC_ITEM_NODE* pNode, int nIndex) override { return nullptr; }
    int GetStaticID() override { return 0; }
    // The buffer is not cleared, so a caller that prints it regardless of the result shows its
    // earlier content.
    int LoadRCString(int nID, char* pszBuffer, int nSize) override { return 0; }
    const char* QueryRCProfile(int nID) override { return nullptr; }
    // A test that returns a real buffer here also has to override the pitch, bits, width and
    // height getters, which otherwise still describe an empty one, and ReleaseScreenBuffer if the
    // buffer must be freed.
    SCREEN_BUFFER* CreateScreenBuffer(int nWidth, int nHeight, uint16_t wKeyColor) override
    {
        return nullptr;
    }
    int GetScreenBufferPitch(SCREEN_BUFFER* pBuffer) override { return 0; }
    uint16_t* GetScreenBufferBits(SCREEN_BUFFER* pBuffer) override { return nullptr; }
    void ClearScreenBuffer(SCREEN_BUFFER* pBuffer, uint16_t wColor) override {}
    void ReleaseScreenBuffer(SCREEN_BUFFER* pBuffer) override {}
    int GetScreenBufferWidth(SCREEN_BUFFER* pBuffer) override { return 0; }
    int GetScreenBufferHeight(SCREEN_BUFFER* pBuffer) override { return 0; }
    // The buffer is not remembered: GetScreenBuffer still answers null after this call. Code that
    // saves the former buffer and restores it later gets null to restore.
    SCREEN_BUFFER* SetScreenBuffer(SCREEN_BUFFER* pBuffer) override { return nullptr; }
    SCREEN_BUFFER* GetScreenBuffer() override { return nullptr; }
    int Blt(tGraphic pGraphic, SCREEN_BUFFER* pBuffer, int nDestX, int nDestY, int nSrcX, int nSrcY,
            int nWidth, int nHeight, uint8_t byAlpha, uint8_t byFlags) override
    {
        return 0;
    }
    // A null function pointer, which a caller has to test before calling through it.
    GRAPHIC_FREE_CALLBACK GetGraphicFreeCallback() override { return nullptr; }
    // Every colour becomes 0, so red (255, 0, 0) and blue (0, 0, 255) compare equal. A test that
    // tells colours apart needs its own conversion.
    uint16_t MakeColor(uint8_t byRed, uint8_t byGreen, uint8_t byBlue) override { return 0; }
    int GraphicWidth(tGraphic pGraphic) override { return 0; }
    int GraphicHeight(tGraphic pGraphic) override { return 0; }
    // The old position is not reported: *pnOldX and *pnOldY keep the caller's values.
    int MoveTo(SCREEN_BUFFER* pBuffer, int nX, int nY, int* pnOldX, int* pnOldY) override
    {
        return 0;
    }
    int LineTo(SCREEN_BUFFER* pBuffer, int nX, int nY, uint16_t wColor) override { return 0; }
    tGraphic CreateCharacterGraphic(int nCharacter, int nValue) override { return nullptr; }
    tGraphic CreateMedalGraphic(int nMedal) override { return nullptr; }
    tGraphic CreateGuildMarkGraphic(int nGuild) override { return nullptr; }
    tGraphic CreatePhotoGraphic(int nUser, int* pnState) override { return nullptr; }
    tGraphic CreateGuildTrophyGraphic(int nTrophy) override { return nullptr; }
    int QueryAvatarGraphic(int nPlatformID) override { return 0; }
    // Zero layers keeps a loop over the layers from calling GetAvatarData, whose outputs and frame
    // list would stay as the caller left them.
    int GetAvatarLayerCount(int nPlatformID) override { return 0; }
    int GetAvatarData(int nPlatformID, int nLayer, int* pnOrder, int* pnX, int* pnY,
                      tGraphic* ppGraphic, int* pnFrameCount, CList_<int>* pFrameValues) override
    {
        return 0;
    }
    int GetAvatarRect(int* pnX, int* pnY, int* pnWidth, int* pnHeight) override { return 0; }
    void FreeAvatarData(int nPlatformID) override {}
    // Answers 0 even for two identical rectangles and leaves the four outputs unset, so clipping
    // code under test needs a real override.
    int IntersectRect_(int nX1, int nY1, int nWidth1, int nHeight1, int nX2, int nY2, int nWidth2,
                       int nHeight2, int* pnX, int* pnY, int* pnWidth, int* pnHeight) override
    {
        return 0;
    }
    int TextOutGraphic(SCREEN_BUFFER* pBuffer, int nX, int nY, int nWidthLimit, int nHeightLimit,
                       const char* pszText, uint16_t wTextColor, uint16_t wBackColor,
                       tFont pFont) override
    {
        return 0;
    }
    int IsLocalCharacterCode(const char* pszText, int nLength, int nPosition) override { return 0; }
    // Takes no byte pair for a local character: the bytes B3 C2 get the same 0 as two ASCII
    // letters.
    int IsLocalCharacterPair(uint8_t byLead, uint8_t byTrail) override { return 0; }
    tFont CreateFont_(const char* pszFace, int nWidth, int nHeight) override { return nullptr; }
    tFont CreatePointFont_(int nTenthsOfPoint, const char* pszFace) override { return nullptr; }
    // Neither extent is set, so layout code that ignores the result measures with its own initial
    // values.
    int GetTextExtent(tFont pFont, const char* pszText, int nLength, int* pnWidth,
                      int* pnHeight) override
    {
        return 0;
    }
    tGraphic TextToGraphic(const char* pszText, tFont pFont, uint16_t wTextColor,
                           uint16_t wBackColor, int bKey, int nNumber) override
    {
        return nullptr;
    }
    int ReleaseFont(tFont pFont) override { return 0; }
    // Nothing is copied in either direction. Code that goes on to use pszDest needs an override,
    // or a destination that already holds a terminated string.
    int CharToTCharCopy(char* pszDest, const char* pszSource) override { return 0; }
    int TCharToCharCopy(char* pszDest, const char* pszSource) override { return 0; }
    tGraphic ToolTipGraphic(const char* pszText, tFont pFont, uint16_t wTextColor,
                            uint16_t wBackColor, int bTransparent, int nAlign) override
    {
        return nullptr;
    }
    // Both clock calls stay at 0, so the difference between two readings is 0 as well, and a loop
    // waiting for time to pass does not end without an override.
    uint32_t StartElapsedTime() override { return 0; }
    uint32_t ElapsedTime() override { return 0; }
    int GetMedalName(int nMedal, char* pszBuffer, int nSize) override { return 0; }
    // *pnPairCount is not set to 0, so a caller that loops over the pairs depends on the count it
    // initialised itself.
    int GetMedalInfo(int nMedal, int* pnFirst, int* pnSecond, int (*panPairs)[2],
                     int* pnPairCount) override
    {
        return 0;
    }
    int GetGuildName(int nGuild, char* pszBuffer, int nSize) override { return 0; }
    int GetGuildTrophyName(int nTrophy, char* pszBuffer, int nSize) override { return 0; }
    void ShowCursor_(int bShow) override {}
    int GetCursorPosition(int* pnX, int* pnY) override { return 0; }
    int GetKeyState_(int nGameKey) override { return 0; }
    int ShowWindow_(int bShow) override { return 0; }
    int MoveWindow_(int nX, int nY, int nWidth, int nHeight) override { return 0; }
    // With a zero screen size, centring a window 200 wide gives (0 - 200) / 2 = -100. Tests that
    // check positions have to supply both dimensions.
    int GetScreenWidth() override { return 0; }
    int GetScreenHeight() override { return 0; }
    int RegisterLobbyWindow() override { return 0; }
    int NotifyLobbyNewTable() override { return 0; }
    int NotifyLobbyStatus2() override { return 0; }
    int NotifyLobbyStatus1() override { return 0; }
    int RequestEncodenickname() override { return 0; }
    int GetRogueCount() override { return 0; }
    int GetRogue(int nIndex, char* pszBuffer, int nSize) override { return 0; }
    int BGMConfig() override { return 0; }
    int SoundEffectConfig() override { return 0; }
    int SpeechEffectConfig() override { return 0; }
    int FunnyAnimationConfig() override { return 0; }
    int ChatBubbleConfig() override { return 0; }
    int SystemCursorConfig() override { return 0; }
    int MoneyDisplayConfig() override { return 0; }
    int SpeechToneConfig() override { return 0; }
    // The Save calls drop their value, so BGMConfig still answers 0 after SaveBGMConfig(1). A test
    // of a round trip overrides both halves of the pair.
    int SaveBGMConfig(int nValue) override { return 0; }
    int SaveSoundEffectConfig(int nValue) override { return 0; }
    int SaveSpeechEffectConfig(int nValue) override { return 0; }
    int SaveFunnyAnimationConfig(int nValue) override { return 0; }
    int SaveChatBubbleConfig(int nValue) override { return 0; }
    int SaveSystemCursorConfig(int nValue) override { return 0; }
    int SaveMoneyDisplayConfig(int nValue) override { return 0; }
    int SaveSpeechToneConfig(int nTone) override { return 0; }
    // There is no result to signal failure by: a caller sees only that *pnCount and the values did
    // not change.
    void LoadScoretemplate(int nIndex, int* pnValues, int* pnCount) override {}
    void SaveScoretemplate(int nIndex, const int* pnValues, int nCount) override {}
    int LoadActiveGameScore(int* pnLeading, int* pnValues, int* pnCount) override { return 0; }
    // The Pop calls do not advance *ppCursor, so code that reads until the cursor reaches the end
    // of its data stays where it is.
    int32_t PopInt32(char** ppCursor, int nBudget) override { return 0; }
    int PopString(char** ppCursor, int nBudget, char* pszOut, int nOutSize) override { return 0; }
    uint8_t PopUint8(char** ppCursor, int nBudget) override { return 0; }
    float PopFloat(char** ppCursor, int nBudget) override { return 0; }
    int16_t PopInt16(char** ppCursor, int nBudget) override { return 0; }
    // The three Play calls return a default-constructed Handle__ that carries nothing of the
    // arguments.
    Handle__ PlaySpeech(int nGender, int nTone, int nSpeech) override { return Handle__(); }
    Handle__ PlayBGM(int nMusic) override { return Handle__(); }
    Handle__ PlaySoundEffect(int nEffect) override { return Handle__(); }
    void PlaySound_(Handle__ hSound, int bLoop) override {}
    void StopSound(Handle__ hSound) override {}
    void ReleaseSound(Handle__ hSound) override {}
    // Stays 0 even after PlaySound_, so a wait for the end of a sound finishes at once.
    int IsPlaying(Handle__ hSound) override { return 0; }
    // Returns immediately without showing a box, so a test run does not stop for input.
    int MessageBox_(const char* pszText, const char* pszCaption) override { return 0; }
    void ActivateToolTip(const char* pszText) override {}
    void DeactivateToolTip() override {}
    tGraphic CreateToolTipGraphic(const char* pszText, tFont pFont, uint16_t wTextColor,
                                  uint16_t wBackColor) override
    {
        return nullptr;
    }
    void TraceMessage(const char* pszText) override {}
    int GetTemperDataCount() override { return 0; }
    int GetTemperData(int nIndex, int* pnNumber, char* pszBuffer, int nSize) override { return 0; }
    int OpenInExplorer(const char* pszAddress) override { return 0; }
};
