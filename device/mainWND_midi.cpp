// mainWND's MIDI client, port lists, input port and channel message senders.

#include "app/GLOBAL_VARS.h"
#include "device/ChannelMessages.h"
#include "device/DeviceLink.h"
#include "device/MyMidiPort.h"
#include "mainwindow/mainWND.h"
#include "platform/UserInteraction.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace {
MidiService& midi() { return MidiServices::instance(); }

const QString kOverflowText = QStringLiteral(
    "There appears to be a problem with the Midi interface. I am receiving incorrect amounts of data!");

QStringList rowsOf(const QComboBox* popup)
{
    QStringList rows;
    for (int row = 0; row < popup->count(); ++row)
        rows << popup->itemText(row);
    return rows;
}
} // namespace

bool mainWND::midiUsable() const { return midiClient.has_value() && *midiClient == 0; }

bool mainWND::midiInputReady() const { return midiUsable() && midiPort && midiPort->handle != 0; }

QString mainWND::CFString(const std::optional<QString>& value) { return value.value_or(QString()); }

QString mainWND::GetDeviceNames(MidiEndpointRef endpoint)
{
    const auto ids = midi().connectionUniqueIds(endpoint);
    if (!ids)
        return {};
    for (MidiUniqueId id : MidiUniqueIdData::decode(*ids)) {
        if (id == 0)
            continue;
        if (MidiObjectRef object = midi().findObject(id))
            return CFString(midi().stringProperty(object, MidiProperty::Name));
    }
    return {};
}

QString mainWND::endpointText(MidiEndpointRef endpoint)
{
    QString text = CFString(midi().stringProperty(endpoint, MidiProperty::Model)) + QLatin1Char(':') +
                   CFString(midi().stringProperty(endpoint, MidiProperty::Name));
    const QString device = GetDeviceNames(endpoint);
    if (!device.isEmpty())
        text += QLatin1Char(':') + device;
    return text;
}

void mainWND::openMidiClientListen()
{
    midiClient = midi().createClient(QStringLiteral("DUDEZI"));
    if (*midiClient != 0) {
        // The code, ALSA's text for it as the link's other boxes give it, then the hint.
        const QString readable = MidiError::text(*midiClient);
        UI::message(this, QStringLiteral("MidiClient Init failed: ") + QString::number(*midiClient) +
                              (readable.isEmpty() ? QString() : QStringLiteral(" (") + readable + QLatin1Char(')')) +
                              MidiError::clientFailureHint(*midiClient));
        showNoMidi();
        return;
    }
    midiPort = std::make_unique<MyMidiPort>();
    link->port = midiPort.get();
    midiPort->writeFailed = [this](const QString& path, const QString& reason) {
        link->linkMessage(QStringLiteral("Unable to save ") + QFileInfo(path).fileName() + QStringLiteral(".") +
                          QLatin1Char('\n') + reason);
    };
    midiPort->assembler().setHandlers({
        .message = [this](const std::uint8_t* m, int n) { link->parseSysEx(m, n); },
        .overflow = [this] { link->linkMessage(kOverflowText); },
        .followChannelMessages = [] { return GLOBAL_VARS::gFoundFCB1010; },
        .startRequestTimer = [this] { link->startRequestTimer(); },
        .controlChange = [this](const MidiPacket& p) { parseCtrlChange(p); },
    });
    midiPort->handle = midi().createInputPort(QStringLiteral("FCBin"), [this](MidiEndpointRef src, const MidiPacketList& l) {
        midiPort->Event_Read(src, l);
        showBufferSize();
    });
    if (midiPort->handle == 0) {
        UI::message(this, QStringLiteral("There was an error: ") + QString::number(midi().clientError()));
        showNoMidi();
        return;
    }
    if (midi().sourceCount() == 0 || midi().destinationCount() == 0) {
        bypassMidiConnect = true;
        midiInPortPU->addItem(QStringLiteral("No sources found"));
        midiInPortPU->setCurrentIndex(0);
        bypassMidiConnect = false;
        showNoMidi();
    }
}

void mainWND::showNoMidi()
{
    // Nothing will poll, so the strip must not keep saying "Polling MIDI devices...".
    setLinkWords(LinkStatus::kNoSources);
    if (opening) {
        showDefaultsOnceOpen = true;
        return;
    }
    setDefaultFCBData();
    setFootButton(0);
    showPresetData();
}

void mainWND::openMidiClientOut()
{
    if (midiUsable())
        outport = midi().createOutputPort(QStringLiteral("FCBout"));
    midiCHPU_Change();
}

void mainWND::setupMidiSources()
{
    inChoice.choose(GLOBAL_VARS::gMidiIN);
    listSources();
}

void mainWND::listSources()
{
    midiSources.clear();
    bypassMidiConnect = true;
    midiInPortPU->clear();
    const bool portReady = midiInputReady();
    const int count = portReady ? midi().sourceCount() : 0;
    QStringList rows;
    for (int i = 0; i < count; ++i) {
        const MidiEndpointRef src = midi().source(i);
        rows << endpointText(src);
        midiSources.push_back(src);
    }
    if (rows.isEmpty()) {
        // A start without the interface plugged in does not forget the user's choice.
        inChoice.pick(rows);
        midiInPortPU->addItem(QStringLiteral("No sources found"));
        midiInPortPU->setCurrentIndex(0);
        if (portReady)
            connectInputRow(-1);
        bypassMidiConnect = false;
        return;
    }
    midiInPortPU->addItems(rows);
    setMidiSelectINDefault();
    connectInputRow(midiInPortPU->currentIndex());
    bypassMidiConnect = false;
}

void mainWND::connectInputRow(int row)
{
    const MidiEndpointRef source =
        row >= 0 && row < static_cast<int>(midiSources.size()) ? midiSources[static_cast<std::size_t>(row)] : 0;
    // A connection that still holds is left alone: bytes of a dump arriving meanwhile would be lost.
    // Asked again it stays as it is, and is made anew where the system let go of it.
    if (connectedSource != 0 && connectedSource != source)
        midi().disconnectSource(midiPort->handle, connectedSource);
    if (source != 0)
        midi().connectSource(midiPort->handle, source);
    connectedSource = source;
}

void mainWND::setupMidiDestinations()
{
    outChoice.choose(GLOBAL_VARS::gMidiOUT);
    listDestinations();
    if (!GLOBAL_VARS::gMidiOUT.isEmpty())
        setMidiChannelDefault();
}

void mainWND::listDestinations()
{
    midiDestinations.clear();
    bypassMidiConnect = true;
    midiOutPortPU->clear();
    const int count = midiUsable() ? midi().destinationCount() : 0;
    QStringList rows;
    for (int i = 0; i < count; ++i) {
        const MidiEndpointRef dest = midi().destination(i);
        rows << endpointText(dest);
        midiDestinations.push_back(dest);
    }
    currentDest = 0;
    if (rows.isEmpty()) {
        outChoice.pick(rows);
        midiOutPortPU->addItem(QStringLiteral("No destinations found"));
        midiOutPortPU->setCurrentIndex(0);
        bypassMidiConnect = false;
        return;
    }
    midiOutPortPU->addItems(rows);
    setMidiSelectOUTDefault();
    if (const int row = midiOutPortPU->currentIndex(); row >= 0)
        currentDest = midiDestinations[static_cast<std::size_t>(row)];
    bypassMidiConnect = false;
}

void mainWND::setMidiSelectINDefault()
{
    // No stand-in for the input either: a dump or a program change from another port would be
    // taken as the unit's. While the chosen source is missing the input listens to nothing.
    const PortChoice::Pick pick = inChoice.pick(rowsOf(midiInPortPU));
    midiInPortPU->setCurrentIndex(pick.present ? pick.row : -1);
}

void mainWND::setMidiSelectOUTDefault()
{
    // No stand-in for the output: while the chosen destination is missing nothing goes out.
    const PortChoice::Pick pick = outChoice.pick(rowsOf(midiOutPortPU));
    midiOutPortPU->setCurrentIndex(pick.present ? pick.row : -1);
}

void mainWND::setMidiChannelDefault()
{
    bool ok = false;
    const int saved = GLOBAL_VARS::gMidiPortChannel.toInt(&ok);
    // A saved text outside "1" to "16" falls back to the first item.
    midiCHPU->setCurrentIndex(ok && saved >= 1 && saved <= 16 ? saved - 1 : 0);
    midiCHPU_Change(); // also when the index did not change
}

void mainWND::midiInPortPU_Change()
{
    if (!midiInputReady() || bypassMidiConnect)
        return;
    const int row = midiInPortPU->currentIndex();
    if (row < 0 || row >= static_cast<int>(midiSources.size()))
        return;
    inChoice.choose(midiInPortPU->itemText(row)); // the user chose
    connectInputRow(row);
}

void mainWND::midiOutPortPU_Change()
{
    if (!midiUsable() || bypassMidiConnect)
        return;
    const int row = midiOutPortPU->currentIndex();
    if (row >= 0 && row < static_cast<int>(midiDestinations.size())) {
        currentDest = midiDestinations[static_cast<std::size_t>(row)];
        outChoice.choose(midiOutPortPU->itemText(row)); // the user chose
        // Held from the choice on; a connection that fails now is reported by the first send.
        midi().connectDestination(outport, currentDest);
    }
}

void mainWND::choosePort(bool input, const QString& rowText)
{
    // The lists are read afresh: ports may have come or gone since the Preferences opened.
    if (input) {
        inChoice.choose(rowText);
        listSources();
        return;
    }
    outChoice.choose(rowText);
    listDestinations();
    if (currentDest != 0)
        midi().connectDestination(outport, currentDest);
}

void mainWND::midiCHPU_Change()
{
    bool ok = false;
    const int number = midiCHPU->currentText().toInt(&ok);
    midiChannel = ok && number >= 1 && number <= 16 ? number - 1 : 0;
}

void mainWND::showBufferSize()
{
    if (!midiPort)
        return;
    const int largest = midiPort->assembler().largestSysexStart();
    if (StaticText2[1]->text().toInt() < largest)
        StaticText2[1]->setText(QString::number(largest));
}

namespace {
void sendChannelMessage(mainWND* w, const std::vector<std::uint8_t>& bytes, const QString& failure)
{
    // Nothing may go out inside a dump being sent.
    if (!w->midiUsable() || w->link->sending())
        return;
    MidiPacketList list{MidiPacket{0, bytes}};
    if (midi().send(w->outport, w->currentDest, list) != MidiError::NoError)
        w->reportChannelFailure(failure);
}
} // namespace

void mainWND::sendProgramChange(int channel, int program)
{
    sendChannelMessage(this, ChannelMessages::programChange(channel, program),
                       QStringLiteral("Unable to Send Program Change!"));
}

void mainWND::sendCtrlChange(int channel, int controller, int value)
{
    sendChannelMessage(this, ChannelMessages::controlChange(channel, controller, value),
                       QStringLiteral("Unable to Send CTRL Change."));
}

void mainWND::sendMIDINote(int status, int channel, int note, int velocity)
{
    sendChannelMessage(this, ChannelMessages::note(status, channel, note, velocity),
                       QStringLiteral("Unable to midi note!"));
}
