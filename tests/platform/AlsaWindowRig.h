#pragma once
// Shared by the tests of the main window on the real ALSA backend over the model of the kernel.

#include "tests/support/VornHarness.h"

#include <functional>
#include <utility>

// The window's start on the model: the FCB1010 on the USB interface's cable unless withFcb is false,
// the kernel prepared before the window opens.
inline VornHarness::OnAlsa onAlsa(bool withFcb = true, std::function<void(FakeSequencerKernel&)> prepare = {})
{
    VornHarness::OnAlsa o;
    o.fcbOnCable = withFcb;
    o.prepareKernel = std::move(prepare);
    return o;
}

// Identify answered, the memory received.
inline void identifyAndReceive(VornHarness& h)
{
    h.tick();
    h.deliver();
}
