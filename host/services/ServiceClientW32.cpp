#include "host/services/ServiceClientW32.h"

CServiceClientW32::CServiceClientW32() = default;
CServiceClientW32::~CServiceClientW32() = default;

CServiceClientW32& ServiceObject()
{
    static CServiceClientW32 service;
    return service;
}
