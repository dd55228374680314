#pragma once
// Drives the link's timers as the event loop would, without waiting: a request on the wire
// is polled until it completes, and each wait between the blocks of a send is taken at once.
// The wait for the wire time of a send's last bytes looks at the service's own clock each
// time (the model of the kernel moves it), so it ends only when that time has passed.

#include "device/DeviceLink.h"

#include <QTimer>
#include <functional>
#include <vector>

// Takes the send's next step at once, as the event loop would once its time has come: the
// request on the wire is polled, else the wait before the next block ends, else the wire is
// looked at again. False when no timer of the send runs.
inline bool stepSend(DeviceLink& link)
{
    if (link.wireTimer->isActive()) {
        link.wireTimer_Action();
        return true;
    }
    if (link.sendTimer->isActive()) {
        link.sendTimer_Action();
        return true;
    }
    if (link.drainTimer->isActive()) {
        link.drainTimer_Action();
        return true;
    }
    return false;
}

// Runs the send under way to its end. eachWait runs in every wait between blocks, where the
// event loop would run (clicks, input, timers). Returns the length of each wait between blocks
// in ms.
inline std::vector<int> runSend(DeviceLink& link, const std::function<void()>& eachWait = {})
{
    std::vector<int> waits;
    while (link.sendRunning()) {
        if (link.wireTimer->isActive()) {
            link.wireTimer_Action();
            continue;
        }
        if (link.drainTimer->isActive()) {
            link.drainTimer_Action();
            continue;
        }
        if (!link.sendTimer->isActive())
            break; // nothing drives it on: the caller's test fails on what it expected
        waits.push_back(link.sendTimer->interval());
        if (eachWait)
            eachWait();
        link.sendTimer_Action();
    }
    return waits;
}

// Polls the request on the wire until it completes.
inline void completeWire(DeviceLink& link)
{
    while (link.wireTimer->isActive())
        link.wireTimer_Action();
}
