// A resource script opened through the service, closed again when the holder goes.
#pragma once

#include "interfaces/MJService.h"

#include <memory>

struct SCRIPT_CLOSER {
    CMJService* pService;
    void operator()(RC* pScript) const
    {
        if (pScript && pService) pService->CloseResourceScript(pScript);
    }
};
using SCRIPT_HANDLE = std::unique_ptr<RC, SCRIPT_CLOSER>;
