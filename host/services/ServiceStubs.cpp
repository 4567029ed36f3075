// Operations whose families are still to be built: each answers as a missing object does.
#include "host/services/ServiceClientW32.h"

tGraphic CServiceClientW32::MakeZmx8(const char* pszFile, uint8_t byRed, uint8_t byGreen, uint8_t byBlue, int bFlag, int* pnSize) { return nullptr; }
tGraphic CServiceClientW32::MakeZmx8(const char* pszFile, int* pnSize) { return nullptr; }
tGraphic CServiceClientW32::MakeZmx8(const char* pszColorFile, const char* pszMaskFile, int bFlag, int* pnSize) { return nullptr; }
tGraphic CServiceClientW32::MakeZmx8(const char* pszFile, int16_t nX, int16_t nY, int bFlag, int* pnSize) { return nullptr; }
tGraphic CServiceClientW32::LoadZmx8(const char* pszPackFile, int nEntry) { return nullptr; }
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
int CServiceClientW32::TextOutGraphic(SCREEN_BUFFER* pBuffer, int nX, int nY, int nWidthLimit, int nHeightLimit, const char* pszText, uint16_t wTextColor, uint16_t wBackColor, tFont pFont) { return 0; }
int CServiceClientW32::IsLocalCharacterCode(const char* pszText, int nLength, int nPosition) { return 0; }
int CServiceClientW32::IsLocalCharacterPair(uint8_t byLead, uint8_t byTrail) { return 0; }
tFont CServiceClientW32::CreateFont_(const char* pszFace, int nWidth, int nHeight) { return nullptr; }
tFont CServiceClientW32::CreatePointFont_(int nTenthsOfPoint, const char* pszFace) { return nullptr; }
int CServiceClientW32::GetTextExtent(tFont pFont, const char* pszText, int nLength, int* pnWidth, int* pnHeight) { return 0; }
tGraphic CServiceClientW32::TextToGraphic(const char* pszText, tFont pFont, uint16_t wTextColor, uint16_t wBackColor, int bKey, int nNumber) { return nullptr; }
int CServiceClientW32::ReleaseFont(tFont pFont) { return 0; }
tGraphic CServiceClientW32::ToolTipGraphic(const char* pszText, tFont pFont, uint16_t wTextColor, uint16_t wBackColor, int bTransparent, int nAlign) { return nullptr; }
tGraphic CServiceClientW32::CreateToolTipGraphic(const char* pszText, tFont pFont, uint16_t wTextColor, uint16_t wBackColor) { return nullptr; }
