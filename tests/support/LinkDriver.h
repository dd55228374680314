#pragma once
// Drives the link's timers as the event loop would, without waiting: a request on the wire
// is polled until it completes, and each wait between the blocks of a send is taken at once.
// The wait for the wire time of a send's last bytes looks at the service's own clock each
// time (the model of the kernel moves it), so it ends only when that time has passed.

#include "device/DeviceLink.h"

#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

// The steps a loop may take to drive one send on. The longest real send in the tests takes about
// 7600: the whole 2352-byte dump waited out on the ALSA model, whose clock moves only 100 us each
// time the wire is looked at. A send still going after more than ten times that never ends.
inline constexpr int kMaxSendSteps = 100'000;

// Bounds a loop that drives a send on, so that a send that never ends fails the test within
// seconds instead of spinning until ctest gives up on it. more() is true while steps are left;
// the first call past the bound fails the test at the loop and ends it.
class SendSteps {
public:
    // The caller's place, taken where the loop is written (std::source_location needs a newer clang).
    explicit SendSteps(const char* file = __builtin_FILE(), int line = __builtin_LINE())
        : m_file(file), m_line(line)
    {
    }

    bool more()
    {
        if (m_taken < kMaxSendSteps) {
            ++m_taken;
            return true;
        }
        if (m_taken++ == kMaxSendSteps)
            ADD_FAILURE_AT(m_file, m_line)
                << "the send never ends: still going after " << kMaxSendSteps << " steps";
        return false;
    }

private:
    const char* m_file;
    int m_line;
    int m_taken = 0;
};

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
    for (SendSteps steps; link.sendRunning() && steps.more();) {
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
    for (SendSteps steps; link.wireTimer->isActive() && steps.more();)
        link.wireTimer_Action();
}
