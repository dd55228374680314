// The MIDI client, the port lists and the channel message senders of the main window.

#include "app/GLOBAL_VARS.h"
#include "app/PreferencesFile.h"
#include "tests/support/VornHarness.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
// Item texts of a popup in row order, for comparing a whole list at once.
QStringList rows(QComboBox* popup)
{
    QStringList texts;
    for (int i = 0; i < popup->count(); ++i)
        texts << popup->itemText(i);
    return texts;
}

// The saved choice comes from the preferences file, as at a real start.
void savePorts(const QString& in, const QString& out, const QString& channel)
{
    Preferences p;
    p.midiIn = in;
    p.midiOut = out;
    p.deviceNumber = channel;
    // ASSERT_TRUE in this void helper only ends the helper when the write fails.
    ASSERT_TRUE(writePreferences(preferencesPath(), p));
}
} // namespace

TEST(MidiPorts, RowTextsAndSavedPortsFoundAgain)
{
    MidiEndpointRef noModel = 0, viaDevice = 0, twinA = 0, twinB = 0, outA = 0, outB = 0;
    // Resetting globals before the harness keeps earlier tests' state out of the saved-choice
    // lookup.
    GLOBAL_VARS::gResetState();
    VornHarness h({.withFcb = false, .prepare = [&](VirtualMidiService& net) {
                       // Object 77 carries the model name; the unique id data of "Port 2" lists
                       // 77, so its row gets ":FCB1010" appended.
                       net.addObject(QStringLiteral("FCB1010"), 77);
                       noModel = net.addSource(QStringLiteral("Port 1"));
                       viaDevice = net.addSource(QStringLiteral("Port 2"), QStringLiteral("UM-ONE"), 5,
                                                 MidiUniqueIdData::encode(std::vector<MidiUniqueId>{0, 77}));
                       // Two sources with identical texts test which one a saved choice resolves
                       // to.
                       twinA = net.addSource(QStringLiteral("Same"), QStringLiteral("Box"));
                       twinB = net.addSource(QStringLiteral("Same"), QStringLiteral("Box"));
                       outA = net.addDestination(QStringLiteral("Out A"), QStringLiteral("Box"));
                       outB = net.addDestination(QStringLiteral("Out B"), QStringLiteral("Box"));
                   }});
    // Case does not matter; of two equal rows the first wins.
    savePorts(QStringLiteral("BOX:SAME"), QStringLiteral("box:out b"), QStringLiteral("7"));
    auto* w = new mainWND;
    w->Event_Open();
    // A row is device name, colon, port name, plus the model name when known; a source without a
    // device starts with a bare colon.
    EXPECT_EQ(rows(w->midiInPortPU), (QStringList{QStringLiteral(":Port 1"), QStringLiteral("UM-ONE:Port 2:FCB1010"),
                                                   QStringLiteral("Box:Same"), QStringLiteral("Box:Same")}));
    // "BOX:SAME" matched row 2, the first "Box:Same", ignoring case, and only that twin got
    // connected.
    EXPECT_EQ(w->midiInPortPU->currentIndex(), 2);
    EXPECT_TRUE(h.net->isConnected(twinA));
    EXPECT_FALSE(h.net->isConnected(twinB));
    EXPECT_EQ(w->currentDest, outB);
    // Saved device number "7" gives midiChannel 6, one less.
    EXPECT_EQ(w->midiChannel, 6);

    // Choosing another source disconnects the first.
    w->midiInPortPU->setCurrentIndex(0);
    EXPECT_TRUE(h.net->isConnected(noModel));
    EXPECT_FALSE(h.net->isConnected(twinA));
    w->midiOutPortPU->setCurrentIndex(0);
    EXPECT_EQ(w->currentDest, outA);
    (void)viaDevice;
    // Created with new rather than h.open, so it is deleted here.
    delete w;
}

TEST(MidiPorts, SavedOutputNotFoundStillRestoresTheDeviceNumber)
{
    struct Case {
        const char* savedOut;
        const char* savedChannel;
        int expectedChannel;
        int expectedRow; // -1: the saved port is missing and no other stands in for it
    } cases[] = {{"nowhere:gone", "12", 11, -1}, {"", "12", 0, 0}, {"Box:Out", "99", 0, 0}};
    for (const Case& c : cases) {
        GLOBAL_VARS::gResetState();
        VornHarness h({.withFcb = false, .prepare = [](VirtualMidiService& net) {
                           net.addSource(QStringLiteral("In"), QStringLiteral("Box"));
                           net.addDestination(QStringLiteral("Out"), QStringLiteral("Box"));
                       }});
        savePorts({}, QString::fromLatin1(c.savedOut), QString::fromLatin1(c.savedChannel));
        auto* w = new mainWND;
        w->Event_Open();
        EXPECT_EQ(w->midiOutPortPU->currentIndex(), c.expectedRow) << c.savedOut;
        // A destination is set exactly when row 0 is chosen.
        EXPECT_EQ(w->currentDest != 0, c.expectedRow == 0) << c.savedOut;
        EXPECT_EQ(w->midiChannel, c.expectedChannel) << c.savedOut << "/" << c.savedChannel;
        delete w;
    }
}

TEST(MidiPorts, MissingSourcesOrDestinations)
{
    struct Case {
        bool source, destination;
        const char* inRow;
        const char* outRow;
    } cases[] = {{false, true, "No sources found", "Out"}, {true, false, "In", "No destinations found"},
                 {false, false, "No sources found", "No destinations found"}};
    for (const Case& c : cases) {
        VornHarness h({.withFcb = false, .prepare = [&](VirtualMidiService& net) {
                           if (c.source)
                               net.addSource(QStringLiteral("In"));
                           if (c.destination)
                               net.addDestination(QStringLiteral("Out"));
                       }});
        auto* w = h.open();
        // The strip shows the same text in all three cases, whichever side is missing.
        EXPECT_EQ(w->productNameST->text(), QStringLiteral("No MIDI sources found"));
        EXPECT_FALSE(w->BUTSymMode->isEnabled());
        // endsWith because the row may carry a device prefix, as in ":In".
        EXPECT_TRUE(w->midiInPortPU->currentText().endsWith(QString::fromLatin1(c.inRow)));
        EXPECT_TRUE(w->midiOutPortPU->currentText().endsWith(QString::fromLatin1(c.outRow)));
        EXPECT_EQ(w->litFootButton, 0);
        // The search timer and Receive depend only on whether a destination exists.
        EXPECT_EQ(w->link->connectTimer->isActive(), c.destination);
        EXPECT_EQ(w->butReceive->isEnabled(), c.destination);
    }
}

TEST(MidiPorts, AClientThatFailedIsNeverUsed)
{
    struct Case {
        bool clientFails;
        int code;
        const char* box;
    } cases[] = {{true, -50, "MidiClient Init failed: -50 (No CSI structure available)"},
                 // No /dev/snd/seq: the service says it cannot be used, and the box says why in words.
                 {true, MidiError::NotReady,
                  "MidiClient Init failed: -10834\nthere is no ALSA sequencer on this computer: /dev/snd/seq is "
                  "missing (the snd-seq kernel module is not loaded; sudo modprobe snd-seq loads it)"},
                 {false, -51, "There was an error: -51"}};
    for (const Case& c : cases) {
        VornHarness h({.withFcb = true, .prepare = [&](VirtualMidiService& net) {
                           // clientFails chooses between a failed client and a client whose input
                           // port alone fails.
                           if (c.clientFails)
                               net.failCreateClient(c.code);
                           else
                               net.failInputPort(c.code);
                       }});
        // Saved ports are not "gone" when the service itself cannot be used, and are kept.
        savePorts(QStringLiteral("Box:FCB in"), QStringLiteral("Box:FCB out"), QStringLiteral("1"));
        auto* w = h.open();
        // One box, with the exact text for each code; the NotReady box adds the reason in words.
        ASSERT_EQ(h.ui.boxes.size(), 1u);
        EXPECT_EQ(h.ui.boxes[0].text, QString::fromLatin1(c.box));
        EXPECT_EQ(w->productNameST->text(), QStringLiteral("No MIDI sources found"));
        w->butReceive_Action();
        // Receive adds no box while the service cannot be used.
        EXPECT_EQ(h.ui.boxes.size(), 1u) << qPrintable(h.ui.boxTexts().join('|'));
        EXPECT_FALSE(w->BUTSymMode->isEnabled());
        EXPECT_EQ(w->midiInPortPU->currentText(), QStringLiteral("No sources found"));
        EXPECT_FALSE(h.net->isConnected(h.fcb->source()));
        // Only when the client failed are the destinations empty and the timer stopped, and a
        // program change puts nothing on the wire.
        if (c.clientFails) {
            EXPECT_EQ(w->midiOutPortPU->currentText(), QStringLiteral("No destinations found"));
            EXPECT_FALSE(w->link->connectTimer->isActive());
            w->sendProgramChange(0, 1);
            EXPECT_TRUE(h.net->packetSends().empty());
        }
        h.closeQuietly();
        // The saved output survives closing, since saved ports are not dropped as gone here.
        EXPECT_EQ(readPreferences(preferencesPath()).midiOut, QStringLiteral("Box:FCB out"));
    }
}

TEST(MidiPorts, ChannelMessagesOnTheWire)
{
    VornHarness h;
    auto* w = h.open();
    // Cleared so only the four sends below are counted.
    h.net->clearRecords();
    w->sendProgramChange(15, 0);
    w->sendCtrlChange(0, 7, 127);
    w->sendMIDINote(144, 9, 60, 100);
    w->sendMIDINote(128, 9, 60, 0);
    // The status byte is the message type plus the channel: 0xC0 plus 15 gives 0xCF; 144 (0x90)
    // plus 9 gives 0x99; 128 plus 9 gives 0x89; data 60 and 100 are 0x3C and 0x64.
    const std::vector<std::vector<std::uint8_t>> expected = {
        {0xCF, 0x00}, {0xB0, 0x07, 0x7F}, {0x99, 0x3C, 0x64}, {0x89, 0x3C, 0x00}};
    ASSERT_EQ(h.net->packetSends().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(h.net->packetSends()[i].list.size(), 1u);
        EXPECT_EQ(h.net->packetSends()[i].list[0].data, expected[i]);
        EXPECT_EQ(h.net->packetSends()[i].destination, h.fcb->destination());
    }
    EXPECT_TRUE(h.ui.boxes.empty());

    // Every send to the unit's destination now fails with -3, and each sender must show its own
    // message once per failed call.
    h.net->failSendTo(h.fcb->destination(), -3);
    w->sendProgramChange(0, 1);
    w->sendCtrlChange(0, 1, 2);
    w->sendMIDINote(144, 0, 1, 2);
    EXPECT_EQ(h.ui.boxTexts(), (QStringList{QStringLiteral("Unable to Send Program Change!"),
                                            QStringLiteral("Unable to Send CTRL Change."),
                                            QStringLiteral("Unable to midi note!")}));
}
