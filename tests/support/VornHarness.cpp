#include "tests/support/VornHarness.h"

#include "app/GLOBAL_VARS.h"
#include "device/DefaultImage.h"
#include "device/MyMidiPort.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

VornHarness::VornHarness()
    : VornHarness(Options{})
{
}

VornHarness::VornHarness(Options options)
    : ui(ScriptedInteraction::install())
{
    oldHome = qgetenv("HOME");
    qputenv("HOME", m_home.path().toUtf8());
    QDir().mkpath(debugFolder());
    MyMidiPort::setDebugFolderOverride(debugFolder());
    Paths::setResourcesFolderOverride(QStringLiteral(VORN_SOURCE_DIR "/Resources"));
    GLOBAL_VARS::gResetState();
    DefaultImage::resetForTests();
    auto network = std::make_unique<VirtualMidiService>();
    net = network.get();
    MidiServices::install(std::move(network));
    if (options.withFcb)
        fcb = std::make_unique<EmulatedFcb1010>(*net);
    if (options.prepare)
        options.prepare(*net);
}

mainWND* VornHarness::open()
{
    w = mainWND::open();
    // A synthesized Shift+Tab or Ctrl+S lets go of its modifier key with the modifier still
    // set, and the application keeps that as the keyboard state; a plain key release ends
    // it, so no test starts with a key held from an earlier one (a held Shift or Ctrl turns
    // a row selection into a range or a toggle).
    QTest::keyRelease(w, Qt::Key_Shift);
    // No test reaches a real update server, whatever the build was given, nor the real desktop.
    QDir().mkpath(home() + QStringLiteral("/Desktop"));
    w->updateSetup = {QString(), home() + QStringLiteral("/Desktop"), 1000};
    return w;
}

void VornHarness::showPreset(int preset)
{
    w->bankNumber = preset / 10;
    w->setFootButton(preset % 10);
    w->showPresetData();
    GLOBAL_VARS::gSetWindowModified(w, false);
}

void VornHarness::closeQuietly()
{
    w = nullptr;
    mainWND* open = mainWND::existing();
    if (open && open->isVisible()) {
        GLOBAL_VARS::gMadeChanges = false;
        GLOBAL_VARS::gMadeNoteChanges = false;
        runSend(*open->link); // a send under way would hold the closing back
        open->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

VornHarness::~VornHarness()
{
    closeQuietly();
    fcb.reset();
    MidiServices::install(nullptr);
    MyMidiPort::setDebugFolderOverride({});
    Paths::setResourcesFolderOverride({});
    UI::install(nullptr);
    qputenv("HOME", oldHome);
}
