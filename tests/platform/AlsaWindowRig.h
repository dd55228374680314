#pragma once
// Shared by the tests of the main window on the real ALSA backend over the model of the kernel.

#include "tests/support/VornHarness.h"

#include <QString>
#include <functional>
#include <utility>

// The port rows of the model's USB interface and of Midi Through, and the box for a chosen
// interface that is not there.
inline const QString kUsb = QStringLiteral("USB MIDI Interface:USB MIDI Interface MIDI 1");
inline const QString kThrough = QStringLiteral("Midi Through:Midi Through Port-0");
inline const QString kGoneBox = QStringLiteral("The MIDI interface chosen in the Preferences is not connected.\n"
                                               "Plug it in, or choose another port in the Preferences.");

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
