// Operations whose families are still to be built: each answers as a missing object does.
#include "host/services/ServiceClientW32.h"

int CServiceClientW32::Open(const char* pszFileName, int nMode) { return 0; }
int CServiceClientW32::Read(int hFile, void* pBuffer, int nCount) { return 0; }
int CServiceClientW32::Write(int hFile, const void* pBuffer, int nCount) { return 0; }
void CServiceClientW32::Close(int hFile) { }
int CServiceClientW32::Seek(int hFile, int nOffset, int nOrigin) { return 0; }
int CServiceClientW32::Size(int hFile) { return 0; }
int CServiceClientW32::FilePosition(int hFile) { return 0; }
uint8_t CServiceClientW32::GetChar(int hFile) { return 0; }
uint8_t CServiceClientW32::PutChar(int hFile, uint8_t byValue) { return 0; }
int CServiceClientW32::EOF_(int hFile) { return 0; }
void CServiceClientW32::SplitPath(const char* pszPath, char* pszDrive, char* pszDir, char* pszName, char* pszExt) { }
void CServiceClientW32::MakePath(char* pszPath, const char* pszDrive, const char* pszDir, const char* pszName, const char* pszExt) { }
int CServiceClientW32::GetMaxPath() { return 0; }
int CServiceClientW32::GetMaxDrive() { return 0; }
int CServiceClientW32::GetMaxDir() { return 0; }
int CServiceClientW32::GetMaxFileName() { return 0; }
int CServiceClientW32::GetMaxExt() { return 0; }
tGraphic CServiceClientW32::MakeZmx8(const char* pszFile, uint8_t byRed, uint8_t byGreen, uint8_t byBlue, int bFlag, int* pnSize) { return nullptr; }
tGraphic CServiceClientW32::MakeZmx8(const char* pszFile, int* pnSize) { return nullptr; }
tGraphic CServiceClientW32::MakeZmx8(const char* pszColorFile, const char* pszMaskFile, int bFlag, int* pnSize) { return nullptr; }
tGraphic CServiceClientW32::MakeZmx8(const char* pszFile, int16_t nX, int16_t nY, int bFlag, int* pnSize) { return nullptr; }
tGraphic CServiceClientW32::LoadZmx8(const char* pszPackFile, int nEntry) { return nullptr; }
const char* CServiceClientW32::GetDataLanguagePath() { return nullptr; }
const char* CServiceClientW32::GetDataRegularPath() { return nullptr; }
const char* CServiceClientW32::GetSoundLanguagePath() { return nullptr; }
const char* CServiceClientW32::GetSoundRegularPath() { return nullptr; }
int CServiceClientW32::IsFileExist(const char* pszPath) { return 0; }
RC* CServiceClientW32::OpenResourceScript(const char* pszPath) { return nullptr; }
void CServiceClientW32::CloseResourceScript(RC* pScript) { }
int CServiceClientW32::GetRootItemCount(RC* pScript) { return 0; }
RC_ITEM_NODE* CServiceClientW32::GetRootItem(RC* pScript, int nIndex) { return nullptr; }
int CServiceClientW32::GetItemType(RC_ITEM_NODE* pNode) { return 0; }
int CServiceClientW32::GetItemStyle(RC_ITEM_NODE* pNode) { return 0; }
int CServiceClientW32::GetItemEditStyle(RC_ITEM_NODE* pNode) { return 0; }
int CServiceClientW32::GetItemButtonStyle(RC_ITEM_NODE* pNode) { return 0; }
int CServiceClientW32::GetItemListBoxStyle(RC_ITEM_NODE* pNode) { return 0; }
const char* CServiceClientW32::GetItemCaption(RC_ITEM_NODE* pNode) { return nullptr; }
int CServiceClientW32::GetItemID(RC_ITEM_NODE* pNode) { return 0; }
int CServiceClientW32::GetItemX(RC_ITEM_NODE* pNode) { return 0; }
int CServiceClientW32::GetItemY(RC_ITEM_NODE* pNode) { return 0; }
int CServiceClientW32::GetItemWidth(RC_ITEM_NODE* pNode) { return 0; }
int CServiceClientW32::GetItemHeight(RC_ITEM_NODE* pNode) { return 0; }
int CServiceClientW32::GetItemFrameCount(RC_ITEM_NODE* pNode) { return 0; }
int CServiceClientW32::GetItemParam(RC_ITEM_NODE* pNode) { return 0; }
const char* CServiceClientW32::GetItemGraphicFile(RC_ITEM_NODE* pNode) { return nullptr; }
const char* CServiceClientW32::GetItemGraphicFile2(RC_ITEM_NODE* pNode) { return nullptr; }
const char* CServiceClientW32::GetItemGraphicFile3(RC_ITEM_NODE* pNode) { return nullptr; }
const char* CServiceClientW32::GetItemGraphicFile4(RC_ITEM_NODE* pNode) { return nullptr; }
int CServiceClientW32::GetItemVBorderParam1(RC_ITEM_NODE* pNode) { return 0; }
int CServiceClientW32::GetItemVBorderParam2(RC_ITEM_NODE* pNode) { return 0; }
const char* CServiceClientW32::GetItemVBorderFile(RC_ITEM_NODE* pNode) { return nullptr; }
int CServiceClientW32::GetItemHBorderParam1(RC_ITEM_NODE* pNode) { return 0; }
int CServiceClientW32::GetItemHBorderParam2(RC_ITEM_NODE* pNode) { return 0; }
const char* CServiceClientW32::GetItemHBorderFile(RC_ITEM_NODE* pNode) { return nullptr; }
int CServiceClientW32::GetChildItemCount(RC_ITEM_NODE* pNode) { return 0; }
RC_ITEM_NODE* CServiceClientW32::GetChildItem(RC_ITEM_NODE* pNode, int nIndex) { return nullptr; }
int CServiceClientW32::GetStaticID() { return 0; }
int CServiceClientW32::LoadRCString(int nID, char* pszBuffer, int nSize) { return 0; }
const char* CServiceClientW32::QueryRCProfile(int nID) { return nullptr; }
SCREEN_BUFFER* CServiceClientW32::CreateScreenBuffer(int nWidth, int nHeight, uint16_t wKeyColor) { return nullptr; }
int CServiceClientW32::GetScreenBufferPitch(SCREEN_BUFFER* pBuffer) { return 0; }
uint16_t* CServiceClientW32::GetScreenBufferBits(SCREEN_BUFFER* pBuffer) { return nullptr; }
void CServiceClientW32::ClearScreenBuffer(SCREEN_BUFFER* pBuffer, uint16_t wColor) { }
void CServiceClientW32::ReleaseScreenBuffer(SCREEN_BUFFER* pBuffer) { }
int CServiceClientW32::GetScreenBufferWidth(SCREEN_BUFFER* pBuffer) { return 0; }
int CServiceClientW32::GetScreenBufferHeight(SCREEN_BUFFER* pBuffer) { return 0; }
SCREEN_BUFFER* CServiceClientW32::SetScreenBuffer(SCREEN_BUFFER* pBuffer) { return nullptr; }
SCREEN_BUFFER* CServiceClientW32::GetScreenBuffer() { return nullptr; }
int CServiceClientW32::Blt(tGraphic pGraphic, SCREEN_BUFFER* pBuffer, int nDestX, int nDestY, int nSrcX, int nSrcY, int nWidth, int nHeight, uint8_t byAlpha, uint8_t byFlags) { return 0; }
GRAPHIC_FREE_CALLBACK CServiceClientW32::GetGraphicFreeCallback() { return nullptr; }
uint16_t CServiceClientW32::MakeColor(uint8_t byRed, uint8_t byGreen, uint8_t byBlue) { return 0; }
int CServiceClientW32::GraphicWidth(tGraphic pGraphic) { return 0; }
int CServiceClientW32::GraphicHeight(tGraphic pGraphic) { return 0; }
int CServiceClientW32::MoveTo(SCREEN_BUFFER* pBuffer, int nX, int nY, int* pnOldX, int* pnOldY) { return 0; }
int CServiceClientW32::LineTo(SCREEN_BUFFER* pBuffer, int nX, int nY, uint16_t wColor) { return 0; }
int CServiceClientW32::QueryAvatarGraphic(int nPlatformID) { return 0; }
int CServiceClientW32::GetAvatarLayerCount(int nPlatformID) { return 0; }
int CServiceClientW32::GetAvatarData(int nPlatformID, int nLayer, int* pnOrder, int* pnX, int* pnY, tGraphic* ppGraphic, int* pnFrameCount, CList_<int>* pFrameValues) { return 0; }
int CServiceClientW32::GetAvatarRect(int* pnX, int* pnY, int* pnWidth, int* pnHeight) { return 0; }
void CServiceClientW32::FreeAvatarData(int nPlatformID) { }
int CServiceClientW32::IntersectRect_(int nX1, int nY1, int nWidth1, int nHeight1, int nX2, int nY2, int nWidth2, int nHeight2, int* pnX, int* pnY, int* pnWidth, int* pnHeight) { return 0; }
int CServiceClientW32::TextOutGraphic(SCREEN_BUFFER* pBuffer, int nX, int nY, int nWidthLimit, int nHeightLimit, const char* pszText, uint16_t wTextColor, uint16_t wBackColor, tFont pFont) { return 0; }
int CServiceClientW32::IsLocalCharacterCode(const char* pszText, int nLength, int nPosition) { return 0; }
int CServiceClientW32::IsLocalCharacterPair(uint8_t byLead, uint8_t byTrail) { return 0; }
tFont CServiceClientW32::CreateFont_(const char* pszFace, int nWidth, int nHeight) { return nullptr; }
tFont CServiceClientW32::CreatePointFont_(int nTenthsOfPoint, const char* pszFace) { return nullptr; }
int CServiceClientW32::GetTextExtent(tFont pFont, const char* pszText, int nLength, int* pnWidth, int* pnHeight) { return 0; }
tGraphic CServiceClientW32::TextToGraphic(const char* pszText, tFont pFont, uint16_t wTextColor, uint16_t wBackColor, int bKey, int nNumber) { return nullptr; }
int CServiceClientW32::ReleaseFont(tFont pFont) { return 0; }
int CServiceClientW32::CharToTCharCopy(char* pszDest, const char* pszSource) { return 0; }
int CServiceClientW32::TCharToCharCopy(char* pszDest, const char* pszSource) { return 0; }
tGraphic CServiceClientW32::ToolTipGraphic(const char* pszText, tFont pFont, uint16_t wTextColor, uint16_t wBackColor, int bTransparent, int nAlign) { return nullptr; }
uint32_t CServiceClientW32::StartElapsedTime() { return 0; }
uint32_t CServiceClientW32::ElapsedTime() { return 0; }
void CServiceClientW32::ShowCursor_(int bShow) { }
int CServiceClientW32::GetCursorPosition(int* pnX, int* pnY) { return 0; }
int CServiceClientW32::GetKeyState_(int nGameKey) { return 0; }
int CServiceClientW32::ShowWindow_(int bShow) { return 0; }
int CServiceClientW32::MoveWindow_(int nX, int nY, int nWidth, int nHeight) { return 0; }
int CServiceClientW32::GetScreenWidth() { return 0; }
int CServiceClientW32::GetScreenHeight() { return 0; }
int CServiceClientW32::RegisterLobbyWindow() { return 0; }
int CServiceClientW32::NotifyLobbyNewTable() { return 0; }
int CServiceClientW32::NotifyLobbyStatus2() { return 0; }
int CServiceClientW32::NotifyLobbyStatus1() { return 0; }
int CServiceClientW32::RequestEncodenickname() { return 0; }
int CServiceClientW32::GetRogueCount() { return 0; }
int CServiceClientW32::GetRogue(int nIndex, char* pszBuffer, int nSize) { return 0; }
int CServiceClientW32::BGMConfig() { return 0; }
int CServiceClientW32::SoundEffectConfig() { return 0; }
int CServiceClientW32::SpeechEffectConfig() { return 0; }
int CServiceClientW32::FunnyAnimationConfig() { return 0; }
int CServiceClientW32::ChatBubbleConfig() { return 0; }
int CServiceClientW32::SystemCursorConfig() { return 0; }
int CServiceClientW32::MoneyDisplayConfig() { return 0; }
int CServiceClientW32::SpeechToneConfig() { return 0; }
int CServiceClientW32::SaveBGMConfig(int nValue) { return 0; }
int CServiceClientW32::SaveSoundEffectConfig(int nValue) { return 0; }
int CServiceClientW32::SaveSpeechEffectConfig(int nValue) { return 0; }
int CServiceClientW32::SaveFunnyAnimationConfig(int nValue) { return 0; }
int CServiceClientW32::SaveChatBubbleConfig(int nValue) { return 0; }
int CServiceClientW32::SaveSystemCursorConfig(int nValue) { return 0; }
int CServiceClientW32::SaveMoneyDisplayConfig(int nValue) { return 0; }
int CServiceClientW32::SaveSpeechToneConfig(int nTone) { return 0; }
void CServiceClientW32::LoadScoretemplate(int nIndex, int* pnValues, int* pnCount) { }
void CServiceClientW32::SaveScoretemplate(int nIndex, const int* pnValues, int nCount) { }
int CServiceClientW32::LoadActiveGameScore(int* pnLeading, int* pnValues, int* pnCount) { return 0; }
int32_t CServiceClientW32::PopInt32(char** ppCursor, int nBudget) { return 0; }
int CServiceClientW32::PopString(char** ppCursor, int nBudget, char* pszOut, int nOutSize) { return 0; }
uint8_t CServiceClientW32::PopUint8(char** ppCursor, int nBudget) { return 0; }
float CServiceClientW32::PopFloat(char** ppCursor, int nBudget) { return 0; }
int16_t CServiceClientW32::PopInt16(char** ppCursor, int nBudget) { return 0; }
Handle__ CServiceClientW32::PlaySpeech(int nGender, int nTone, int nSpeech) { return Handle__(); }
Handle__ CServiceClientW32::PlayBGM(int nMusic) { return Handle__(); }
Handle__ CServiceClientW32::PlaySoundEffect(int nEffect) { return Handle__(); }
void CServiceClientW32::PlaySound_(Handle__ hSound, int bLoop) { }
void CServiceClientW32::StopSound(Handle__ hSound) { }
void CServiceClientW32::ReleaseSound(Handle__ hSound) { }
int CServiceClientW32::IsPlaying(Handle__ hSound) { return 0; }
int CServiceClientW32::MessageBox_(const char* pszText, const char* pszCaption) { return 0; }
void CServiceClientW32::ActivateToolTip(const char* pszText) { }
void CServiceClientW32::DeactivateToolTip() { }
tGraphic CServiceClientW32::CreateToolTipGraphic(const char* pszText, tFont pFont, uint16_t wTextColor, uint16_t wBackColor) { return nullptr; }
void CServiceClientW32::TraceMessage(const char* pszText) { }
int CServiceClientW32::GetTemperDataCount() { return 0; }
int CServiceClientW32::GetTemperData(int nIndex, int* pnNumber, char* pszBuffer, int nSize) { return 0; }
int CServiceClientW32::OpenInExplorer(const char* pszAddress) { return 0; }
