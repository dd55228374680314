#pragma once
// Waits for a SysEx request the way no product code may: polling without letting other events run.

#include "platform/MidiService.h"

inline void waitForCompletion(MidiService& service, SysexSendRequest& request)
{
    while (!request.complete)
        service.pollSysex(request);
}
