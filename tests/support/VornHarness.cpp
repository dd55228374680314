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

void VornHarness::useOwnHome()
{
    oldHome = qgetenv("HOME");
    qputenv("HOME", m_home.path().toUtf8());
    QDir().mkpath(debugFolder());
    MyMidiPort::setDebugFolderOverride(debugFolder());
    Paths::setResourcesFolderOverride(QStringLiteral(VORN_SOURCE_DIR "/Resources"));
    GLOBAL_VARS::gResetState();
    DefaultImage::resetForTests();
}

VornHarness::VornHarness(Options options)
    : ui(ScriptedInteraction::install())
{
    useOwnHome();
    auto network = std::make_unique<VirtualMidiService>();
    net = network.get();
    MidiServices::install(std::move(network));
    if (options.withFcb)
        fcb = std::make_unique<EmulatedFcb1010>(*net);
    if (options.prepare)
        options.prepare(*net);
}

VornHarness::VornHarness(OnAlsa options)
    : ui(ScriptedInteraction::install())
{
    useOwnHome();
    kernel = std::make_unique<FakeSequencerKernel>();
    kernel->setStepPerReading(100);
    kernel->addMidiThrough();
    pedalNet = std::make_unique<VirtualMidiService>();
    pedalNet->createClient(QStringLiteral("cable"));
    pedalIn = pedalNet->createInputPort(QStringLiteral("from pedal"),
                                        [this](MidiEndpointRef, const MidiPacketList& list) {
                                            for (const MidiPacket& p : list)
                                                kernel->wireIn(interfaceClient,
                                                               QByteArray(reinterpret_cast<const char*>(p.data.data()),
                                                                          static_cast<qsizetype>(p.data.size())));
                                        });
    pedalOut = pedalNet->createOutputPort(QStringLiteral("to pedal"));
    if (options.fcbOnCable) {
        fcb = std::make_unique<EmulatedFcb1010>(*pedalNet);
        pedalNet->connectSource(pedalIn, fcb->source());
    }
    plugInterface(20);
    FakeSequencerKernel* model = kernel.get();
    auto service = std::make_unique<AlsaMidiService>([model](int& error) { return model->open(error); });
    alsa = service.get();
    MidiServices::install(std::move(service));
    if (options.prepareKernel)
        options.prepareKernel(*kernel);
}

int VornHarness::plugInterface(int client)
{
    interfaceClient = kernel->plugInterface(kInterfaceClientName, kInterfacePortName, client);
    kernel->setWireSink(interfaceClient, [this](const QByteArray& bytes) {
        if (fcb)
            pedalNet->send(pedalOut, fcb->destination(), {MidiPacket{0, std::vector<std::uint8_t>(bytes.begin(), bytes.end())}});
    });
    return interfaceClient;
}

void VornHarness::settle()
{
    // A send byte by byte takes a round for each byte.
    SendSteps steps;
    for (int quiet = 0; quiet < 2 && steps.more();) {
        const QByteArray before = kernel->wireOut(interfaceClient);
        kernel->advance(1'000'000); // whatever was handed over leaves on the wire
        const int replies = fcb ? fcb->flush() : 0;
        if (alsa)
            alsa->readPending();
        QCoreApplication::processEvents();
        // A send goes on from the link's timers.
        const bool sendMoved = w && w->link && stepSend(*w->link);
        const bool moved = sendMoved || replies > 0 || kernel->wireOut(interfaceClient) != before;
        quiet = moved ? 0 : quiet + 1;
    }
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
    w->updateSetup = {QString(), home() + QStringLiteral("/Desktop"), 1000, {}};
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
        open->timerNOTEkeys->stop(); // nor a comment change waiting for its save
        runSend(*open->link); // a send under way would hold the closing back
        open->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

VornHarness::~VornHarness()
{
    closeQuietly();
    fcb.reset();
    // The service's client goes before the model of the kernel it was opened on.
    MidiServices::install(nullptr);
    alsa = nullptr;
    MyMidiPort::setDebugFolderOverride({});
    Paths::setResourcesFolderOverride({});
    UI::install(nullptr);
    qputenv("HOME", oldHome);
}
