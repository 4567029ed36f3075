#include "host/services/ServiceClientW32.h"

CServiceClientW32::CServiceClientW32() = default;

// The libraries release what they still hold (sounds, fonts, pictures, screen buffers) in their own
// OnExit, before the service goes; the containers release themselves.
CServiceClientW32::~CServiceClientW32()
{
    ReleaseZmxPack();
    m_RogueList.clear();
    m_TemperData.clear();
    m_strToolTip.clear();
}

CServiceClientW32::InstanceHandle CServiceClientW32::SetInstance(InstanceHandle hInstance)
{
    InstanceHandle hPrevious = m_hInstance;
    m_hInstance = hInstance;
    return hPrevious;
}

CServiceClientW32::WindowHandle CServiceClientW32::SetWindow(WindowHandle hWnd)
{
    WindowHandle hPrevious = m_hWnd;
    m_hWnd = hWnd;
    return hPrevious;
}

CServiceClientW32::SoundDevice CServiceClientW32::SetDirectSound(SoundDevice pDirectSound)
{
    SoundDevice pPrevious = m_pDirectSound;
    m_pDirectSound = pDirectSound;
    return pPrevious;
}

CServiceClientW32& ServiceObject()
{
    static CServiceClientW32 service;
    return service;
}
