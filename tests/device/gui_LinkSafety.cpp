// The link never throws the user's work away: polling only with a usable output, a dump that
// never comes, a dump that would replace edited presets asking first, a give-up that keeps what
// the user has, and the port choice kept across a start without the ports. (One box at a time:
// gui_LinkAlone.)

#include "app/GLOBAL_VARS.h"
#include "app/PreferencesFile.h"
#include "app/prefsWND.h"
#include "device/DefaultImage.h"
#include "device/introWND.h"
#include "tests/support/PreferencesAnswer.h"
#include "tests/support/VornHarness.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using Request = FcbProtocol::Request;

namespace {

// True only when every byte of the window's preset memory equals value; on an empty memory
// std::all_of yields true. The tests fill memory with a marker and use this to prove that a failed
// or abandoned run left it untouched.
bool memoryIs(std::uint8_t value)
{
    return std::all_of(GLOBAL_VARS::gFCB.begin(), GLOBAL_VARS::gFCB.end(), [&](auto b) { return b == value; });
}

} // namespace

// Each case opens without an emulated unit and prepares the virtual MIDI service with either a
// failing client or a source but no destination. It checks the state at opening, then confirms
// Preferences and presses Receive, and checks that neither starts polling nor touches memory or
// the comments file name.
TEST(LinkSafety, NoPollingWithoutAWorkingClientAndADestination)
{
    struct Case {
        const char* what;
        // Runs on the virtual service before the window opens, so it decides which ports or
        // failures the window finds.
        std::function<void(VirtualMidiService&)> prepare;
        // The boxes that opening alone shows. The same list must still be the whole list after
        // Receive, which proves that no further box came.
        QStringList startBoxes;
        QString why;
    } cases[] = {
        {"failed client", [](VirtualMidiService& n) { n.failCreateClient(-50); },
         {QStringLiteral("MidiClient Init failed: -50 (No CSI structure available)")}, QStringLiteral("MIDI not available")},
        {"no destination", [](VirtualMidiService& n) { n.addSource(QStringLiteral("In only")); }, {},
         QStringLiteral("No MIDI destination chosen")},
    };
    for (const Case& c : cases) {
        // withFcb = false attaches no emulated pedalboard, so nothing could answer even if polling
        // began.
        VornHarness h({.withFcb = false, .prepare = c.prepare});
        auto* w = h.open();
        // At start: the no-MIDI state, not "Polling MIDI devices...".
        EXPECT_EQ(h.ui.boxTexts(), c.startBoxes) << c.what;
        EXPECT_EQ(w->productNameST->text(), QStringLiteral("No MIDI sources found")) << c.what;
        EXPECT_EQ(w->litFootButton, 0) << c.what;
        // With nothing to read, memory must hold the default image. The comparison runs over the
        // image's length, byte by byte.
        const QByteArray image = DefaultImage::make();
        EXPECT_TRUE(std::equal(image.begin(), image.end(), reinterpret_cast<const char*>(GLOBAL_VARS::gFCB.data())));
        EXPECT_FALSE(w->link->connectTimer->isActive()) << c.what;
        EXPECT_EQ(w->powerLamp, mainWND::PowerLamp::None) << c.what << ": unlit, nothing was looked for";

        // A marker fill and a named comments file: any reset by the failed run would show in the
        // checks below.
        GLOBAL_VARS::gFCB.fill(0x21);
        GLOBAL_VARS::gNotesFileName = QStringLiteral("My comments");
        preferencesOk(h, nextDeviceNumber);
        w->butReceive_Action();
        // Calls the timer slot directly eight times, so a timer that should not be running still
        // gets every chance to act.
        for (int tick = 0; tick < 8; ++tick)
            w->link->connectTimer_Action();
        EXPECT_FALSE(w->link->connectTimer->isActive()) << c.what;
        EXPECT_EQ(introWND::existing(), nullptr) << c.what;
        EXPECT_FALSE(w->ProgressWheel1->isVisible()) << c.what;
        EXPECT_EQ(w->productNameST->text(), c.why) << c.what;
        EXPECT_EQ(w->powerLamp, mainWND::PowerLamp::Red) << c.what;
        EXPECT_EQ(h.ui.boxTexts(), c.startBoxes) << c.what; // nothing more
        EXPECT_TRUE(memoryIs(0x21)) << c.what;
        EXPECT_EQ(GLOBAL_VARS::gNotesFileName, QStringLiteral("My comments")) << c.what;
    }
}

// The unit identifies itself but ignores the dump request. One dump request goes out, and a 5000
// ms dump timer waits for the answer while the wheel shows.
TEST(LinkSafety, ADumpThatNeverComesStopsTheWheelAndReceiveTriesAgain)
{
    VornHarness h;
    h.fcb->setAnswersDumpRequest(false);
    auto* w = h.open();
    h.tick();
    h.deliver();
    ASSERT_EQ(h.fcb->requestCount(Request::Dump), 1);
    EXPECT_TRUE(w->link->dumpTimer->isActive());
    EXPECT_EQ(w->link->dumpTimer->interval(), 5000);
    EXPECT_TRUE(w->ProgressWheel1->isVisible());
    // Half a dump came; the rest was dropped by the interface. The half gets one more period
    // (it might still be coming), then it is given up.
    const auto d = h.fcb->dump();
    // Only the first 512 bytes of the dump are delivered, which leaves the assembler collecting.
    h.fcb->sendFromPedal({{0, std::vector<std::uint8_t>(d.begin(), d.begin() + 512)}});
    h.deliver();
    // The first expiry with a partial dump pending keeps the timer running. The second gives up:
    // it stops the timer, hides the wheel, drops the partial dump, shows no box and leaves Receive
    // enabled.
    w->link->dumpTimer_Action();
    EXPECT_TRUE(w->link->dumpTimer->isActive());
    EXPECT_TRUE(w->ProgressWheel1->isVisible());
    w->link->dumpTimer_Action();
    EXPECT_FALSE(w->link->dumpTimer->isActive());
    EXPECT_FALSE(w->ProgressWheel1->isVisible());
    EXPECT_EQ(w->productNameST->text(), QStringLiteral("FCB1010 did not send its memory"));
    EXPECT_FALSE(w->midiPort->assembler().collecting());
    EXPECT_TRUE(h.ui.boxes.empty());
    EXPECT_TRUE(w->butReceive->isEnabled());

    // Once the unit answers again, Receive starts a fresh run that ends green with the timer
    // stopped, so the give-up left nothing that blocks a retry.
    h.fcb->setAnswersDumpRequest(true);
    w->butReceive_Action();
    h.tick();
    h.deliver();
    EXPECT_EQ(w->powerLamp, mainWND::PowerLamp::Green);
    EXPECT_FALSE(w->link->dumpTimer->isActive());
}

// With no identify reply, the run at start gives up after six ticks and leaves the default data.
// One program-change edit then sets gMadeChanges, and Receive must ask about it exactly once
// before it does anything.
TEST(LinkSafety, ReceiveAsksBeforeReplacingModifiedData)
{
    struct Case {
        int answer; // Save, Don't Save, Cancel
        bool polls;
        bool saved;
    } cases[] = {{0, true, true}, {1, true, false}, {2, false, false}};
    for (const Case& c : cases) {
        VornHarness h;
        h.fcb->setIdentifyReply(std::nullopt);
        auto* w = h.open();
        for (int tick = 0; tick < 6; ++tick)
            h.tick(); // no answer: the default data
        w->togPCValue(0, 42);
        ASSERT_TRUE(GLOBAL_VARS::gMadeChanges);
        const auto edited = GLOBAL_VARS::gFCB;
        const QString file = h.home() + QStringLiteral("/mine.fcb");
        h.ui.boxAnswers.push_back(c.answer);
        h.ui.fileAnswers.push_back(file);
        w->butReceive_Action();
        ASSERT_EQ(h.ui.boxes.size(), 1u) << c.answer;
        EXPECT_TRUE(h.ui.boxes[0].text.startsWith(QStringLiteral("Do you want to save changes"))) << c.answer;
        EXPECT_EQ(w->link->connectTimer->isActive(), c.polls) << c.answer;
        EXPECT_EQ(QFile::exists(file), c.saved) << c.answer;
        // The changed mark is cleared whenever the run goes ahead, Don't Save included, and kept
        // only on Cancel.
        EXPECT_EQ(GLOBAL_VARS::gMadeChanges, !c.polls) << c.answer;
        if (!c.polls)
            continue;
        // Nobody answers: the run gives up and the user's presets stay.
        for (int tick = 0; tick < 6; ++tick)
            h.tick();
        // Six unanswered ticks end the run with "No FCB1010 found", and memory must still equal
        // the edited copy: giving up never loads the default data over the user's presets.
        EXPECT_EQ(w->productNameST->text(), QStringLiteral("No FCB1010 found"));
        EXPECT_EQ(GLOBAL_VARS::gFCB, edited) << c.answer;
    }
}

// Two ways a dump can arrive after an edit: pushed unasked after the dump request timed out, or
// answering the run that confirming Preferences starts. Each way is tried with Don't Save, where
// the dump is taken, and with Cancel, where the edit is kept.
TEST(LinkSafety, ADumpThatWouldReplaceEditedPresetsAsksFirstWhateverBroughtIt)
{
    struct Path {
        const char* what;
        std::function<void(VornHarness&)> bringDump; // the edit is made; the unit's dump arrives
    } paths[] = {
        {"after the time-out",
         [](VornHarness& h) {
             h.fcb->setAnswersDumpRequest(false);
             h.tick();
             h.deliver();
             // With no partial dump pending, a single expiry gives up at once; the half-dump test
             // above needed two.
             h.w->link->dumpTimer_Action();
             ASSERT_EQ(h.w->productNameST->text(), QStringLiteral("FCB1010 did not send its memory"));
             h.w->togPCValue(0, 42);
             h.fcb->pushDump();
             h.deliver();
         }},
        {"the run of Preferences OK",
         [](VornHarness& h) {
             h.tick();
             h.deliver();
             h.w->togPCValue(0, 42);
             preferencesOk(h, nextDeviceNumber);
             h.tick();
             h.deliver();
         }},
    };
    struct Answer {
        int button; // Save 0, Don't Save 1, Cancel 2
        bool taken;
    } answers[] = {{1, true}, {2, false}};
    for (const Path& p : paths) {
        for (const Answer& a : answers) {
            // Labels every failure inside both loops with the path and the answer.
            SCOPED_TRACE(testing::Message() << p.what << ", answer " << a.button);
            VornHarness h;
            h.fcb->fillMemory(8);
            auto* w = h.open();
            // Shows preset 0 so that togPCValue edits that preset.
            h.showPreset(0);
            h.ui.boxAnswers.push_back(a.button);
            p.bringDump(h);
            ASSERT_EQ(h.ui.boxes.size(), 1u);
            EXPECT_TRUE(h.ui.boxes[0].text.startsWith(QStringLiteral("Do you want to save changes")));
            // Taken means memory equals the unit's presets, filled with 8, rather than the edited
            // ones.
            EXPECT_EQ(std::equal(GLOBAL_VARS::gFCB.begin(), GLOBAL_VARS::gFCB.end(), h.fcb->presets().begin()),
                      a.taken);
            EXPECT_EQ(GLOBAL_VARS::gMadeChanges, !a.taken);
            EXPECT_EQ(w->isWindowModified(), !a.taken);
            EXPECT_FALSE(w->ProgressWheel1->isVisible());
            if (a.taken) {
                // The strip names the firmware again, not the dump that did not come.
                EXPECT_EQ(w->productNameST->text(), QStringLiteral("Behringer FCB1010 - 2.5.1E"));
                EXPECT_EQ(w->powerLamp, mainWND::PowerLamp::Green);
            } else {
                // When the edit is kept, the first byte of preset 0's record, with its top bit
                // masked off, still reads 42, the value the edit set.
                EXPECT_EQ(presetRecord(0)[0] & 0x7F, 42);
            }
        }
    }
}

// Unsaved comments are asked about too, after the presets, as Receive asks: the dump may link
// a comments file that replaces them.
TEST(LinkSafety, ADumpThatArrivesUnaskedAsksForUnsavedCommentsAfterThePresets)
{
    struct Case {
        const char* what;
        std::vector<int> answers; // Save 0, Don't Save 1, Cancel 2
        // A Cancel at the presets question ends there, so the comments question never shows and
        // only one box is expected.
        std::size_t boxes;
        bool taken;
    } cases[] = {
        {"Don't Save to both", {1, 1}, 2, true},
        {"Cancel at the comments", {1, 2}, 2, false},
        {"Cancel at the presets", {2}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VornHarness h;
        h.fcb->fillMemory(8);
        auto* w = h.open();
        h.tick();
        h.deliver();
        h.showPreset(0);
        w->togPCValue(0, 42);
        // A comment typed into the unnamed list, its two seconds not yet run.
        w->notesLB_CellClick(3, 1, nullptr);
        auto* editor = qobject_cast<QLineEdit*>(w->notesLB->indexWidget(w->notesLB->model()->index(3, 1)));
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, QStringLiteral("Solo"));
        ASSERT_TRUE(w->timerNOTEkeys->isActive());
        for (int a : c.answers)
            h.ui.boxAnswers.push_back(a);
        // The unit's memory is changed from 8 to 9 before the push, so a taken dump can be told
        // apart from the old data.
        h.fcb->fillMemory(9);
        h.fcb->pushDump();
        h.deliver();
        ASSERT_EQ(h.ui.boxes.size(), c.boxes) << qPrintable(h.ui.boxTexts().join(QLatin1Char('|')));
        EXPECT_EQ(std::equal(GLOBAL_VARS::gFCB.begin(), GLOBAL_VARS::gFCB.end(), h.fcb->presets().begin()), c.taken);
        EXPECT_EQ(GLOBAL_VARS::gMadeNoteChanges, !c.taken) << "comments still marked unsaved when kept";
        // Dropped comments go with the presets they were written for, as after Receive.
        EXPECT_EQ(w->noteComment(3), c.taken ? QString() : QStringLiteral("Solo"));
        EXPECT_EQ(w->isWindowModified(), !c.taken);
    }
}

// The run at start gets no identify reply. While it still polls, the user opens a 1610-byte file
// whose first 1600 bytes are 0x05. When the run then gives up after five more ticks, memory must
// still hold that file's bytes.
TEST(LinkSafety, TheRunAtStartKeepsAFileOpenedWhileItPolls)
{
    VornHarness h;
    h.fcb->setIdentifyReply(std::nullopt);
    auto* w = h.open();
    h.tick();
    QByteArray file(1610, '\0');
    std::fill(file.begin(), file.begin() + 1600, '\x05');
    const QString path = h.home() + QStringLiteral("/opened.fcb");
    writeFile(path, file);
    h.ui.fileAnswers.push_back(path);
    w->_FileOpen_Action();
    for (int tick = 0; tick < 5; ++tick)
        h.tick();
    EXPECT_EQ(w->productNameST->text(), QStringLiteral("No FCB1010 found"));
    EXPECT_TRUE(memoryIs(0x05));
}

// Three parts: which port is chosen at a first start, saved names kept across a start without
// their ports, and a port the user picks replacing a saved name.
TEST(LinkSafety, PortsSkipMidiThroughAndSavedNamesOutliveAStartWithoutThem)
{
    struct Case {
        const char* what;
        std::vector<QString> ports;
        int chosen;
    } cases[] = {
        {"Through first", {QStringLiteral("Midi Through Port-0"), QStringLiteral("UM-ONE MIDI 1")}, 1},
        {"Through only", {QStringLiteral("Midi Through Port-0")}, 0},
        {"no Through", {QStringLiteral("UM-ONE MIDI 1"), QStringLiteral("Other")}, 0},
    };
    // Each port is added both as a source and as a destination, so the in and out choices must
    // agree. "Midi Through" is passed over when another port follows it, but it is kept at index 0
    // when it is the only port.
    for (const Case& c : cases) {
        VornHarness h({.withFcb = false, .prepare = [&](VirtualMidiService& net) {
                           for (const QString& p : c.ports) {
                               net.addSource(p);
                               net.addDestination(p);
                           }
                       }});
        auto* w = h.open();
        EXPECT_EQ(w->midiInPortPU->currentIndex(), c.chosen) << c.what;
        EXPECT_EQ(w->midiOutPortPU->currentIndex(), c.chosen) << c.what;
    }

    // A saved choice survives one start without its ports, and with no ports at all.
    for (bool anyPorts : {true, false}) {
        VornHarness h({.withFcb = false, .prepare = [&](VirtualMidiService& net) {
                           if (anyPorts) {
                               net.addSource(QStringLiteral("Other in"));
                               net.addDestination(QStringLiteral("Other out"));
                           }
                       }});
        // The preferences are written before opening. After a quiet close, the file must still
        // hold the same in and out names, both when other ports exist and when none do.
        Preferences p;
        p.midiIn = QStringLiteral("Box:FCB in");
        p.midiOut = QStringLiteral("Box:FCB out");
        p.deviceNumber = QStringLiteral("3");
        ASSERT_TRUE(writePreferences(preferencesPath(), p));
        h.open();
        h.closeQuietly();
        const Preferences after = readPreferences(preferencesPath());
        EXPECT_EQ(after.midiIn, p.midiIn) << anyPorts;
        EXPECT_EQ(after.midiOut, p.midiOut) << anyPorts;
    }

    // Once the user picks a port, that choice is the one kept.
    VornHarness h({.withFcb = false, .prepare = [&](VirtualMidiService& net) {
                       net.addSource(QStringLiteral("A in"));
                       net.addSource(QStringLiteral("B in"));
                       net.addDestination(QStringLiteral("A out"));
                   }});
    Preferences p;
    p.midiIn = QStringLiteral("Box:gone");
    ASSERT_TRUE(writePreferences(preferencesPath(), p));
    auto* w = h.open();
    // The hook receives the dialog when it is shown. Selecting input index 1, setting
    // buttonPressed to "OK" and returning 1 stands for the user accepting. If the dialog is not a
    // prefsWND, the hook fails the test and returns 0.
    h.ui.dialogAnswers.push_back([](QDialog* d) {
        auto* dialog = qobject_cast<prefsWND*>(d);
        EXPECT_NE(dialog, nullptr);
        if (!dialog)
            return 0;
        dialog->midiInPortPU->setCurrentIndex(1);
        dialog->buttonPressed = QStringLiteral("OK");
        return 1;
    });
    w->_FilePreferences_Action();
    h.closeQuietly();
    // The saved entry becomes the picked port's name after a colon, and it replaces "Box:gone".
    EXPECT_EQ(readPreferences(preferencesPath()).midiIn, QStringLiteral(":B in"));
}
