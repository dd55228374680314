// The Preferences window on the real main window, answered through the scripted user:
// settings that apply on selection, settings taken only on OK, and the round trip through
// the preferences file.

#include "app/GLOBAL_VARS.h"
#include "app/prefsWND.h"
#include "tests/support/TableCell.h"
#include "tests/support/VornHarness.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using Fill = std::function<void(prefsWND*)>;

// Opens File > Preferences; `fill` acts as the user, then the named button ends the dialog.
void runPreferences(VornHarness& h, const Fill& fill, bool ok)
{
    // The scripted interaction calls this lambda with the dialog when it is shown modally, and the
    // lambda's return value stands for the dialog's result.
    h.ui.dialogAnswers.push_back([fill, ok](QDialog* d) {
        auto* prefs = qobject_cast<prefsWND*>(d);
        EXPECT_NE(prefs, nullptr);
        // A dialog of another type fails the check and returns 0, the value of QDialog::Rejected.
        if (!prefs)
            return 0;
        fill(prefs);
        (ok ? prefs->okBTN : prefs->cancelBTN)->click();
        EXPECT_FALSE(prefs->isVisible());
        return prefs->result();
    });
    // An empty answer queue afterwards proves the lambda ran, which means the dialog was shown.
    h.w->_FilePreferences_Action();
    EXPECT_TRUE(h.ui.dialogAnswers.empty()) << "the dialog was shown";
}

QString cell(mainWND* w, int row, int column) { return cellAt(w->matrixLB, row, column)->text(); }

// The rows selected in the editor's value popups.
QList<int> selectedRows(mainWND* w)
{
    // The order is fixed (program popups, both controller popups, both pedal popups, then the note
    // popup) so two snapshots compare element by element.
    QList<int> rows;
    for (QComboBox* p : w->pcPU)
        rows << p->currentIndex();
    for (QComboBox* p : {w->ccPU[0], w->ccPU[1], w->epPU[0], w->epPU[1], w->notePU})
        rows << p->currentIndex();
    return rows;
}

// Each preset is 16 bytes and only the low 7 bits are kept. For example, preset 36, byte 0 reads
// gFCB[576] & 0x7F.
int low(int preset, int byte) { return GLOBAL_VARS::gFCB[static_cast<std::size_t>(preset * 16 + byte)] & 0x7F; }

} // namespace

TEST(Prefs, LayoutInWindowCoordinates)
{
    VornHarness h;
    auto* w = h.open();
    prefsWND d(w);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Preferences"));
    EXPECT_EQ(d.size(), QSize(401, 376));
    // Equal minimum and maximum sizes keep the window from being resized.
    EXPECT_EQ(d.minimumSize(), d.maximumSize());
    EXPECT_TRUE(d.okBTN->isDefault());
    EXPECT_FALSE(d.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    struct Case {
        QWidget* control;
        QRect place;
    } cases[] = {
        {d.GroupBox1, {20, 23, 361, 146}},    {d.midiCHPU, {294, 107, 69, 20}},
        {d.StaticText1[8], {20, 139, 75, 20}}, {d.RBSendStyle[3], {228, 139, 74, 20}},
        {d.RBSendStyle[2], {306, 139, 65, 20}}, {d.Canvas3, {166, 258, 205, 22}},
        {d.pcStart[1], {288, 212, 72, 20}},    {d.noteST[0], {193, 280, 67, 20}},
        {d.okBTN, {291, 334, 80, 20}},
    };
    // mapTo(&d, QPoint()) gives the control's origin in dialog coordinates, so controls inside
    // group boxes are checked against window positions.
    for (const Case& c : cases)
        EXPECT_EQ(QRect(c.control->mapTo(&d, QPoint()), c.control->size()), c.place) << qPrintable(c.control->objectName());
    EXPECT_EQ(d.RBSendStyle[3]->text(), QStringLiteral("Block-S"));
    EXPECT_EQ(d.midiCHPU->count(), 16);
}

TEST(Prefs, NumberingAndSendStyleApplyOnSelectionWhicheverButtonCloses)
{
    // For each case, the radio button is clicked, the main window is checked, and shownAgain
    // confirms that a reopened dialog still shows the choice.
    struct Case {
        const char* what;
        std::function<QRadioButton*(prefsWND*)> button;
        std::function<void(mainWND*)> check;
        std::function<bool(prefsWND*)> shownAgain;
    } cases[] = {
        {"programs from 0", [](prefsWND* d) { return d->pcStart[0]; },
         [](mainWND* w) {
             EXPECT_EQ(GLOBAL_VARS::gPortNumberPC, 0);
             for (QComboBox* p : w->pcPU)
                 EXPECT_EQ(p->itemText(0), QStringLiteral("0"));
             // With programs numbered from 0, the cell shows the stored value as it is. The
             // controller and pedal cases below add 1.
             EXPECT_EQ(cell(w, 36, 1), QString::number(low(36, 0)));
         },
         [](prefsWND* d) { return d->pcStart[0]->isChecked() && !d->pcStart[1]->isChecked(); }},
        {"controllers from 1", [](prefsWND* d) { return d->ccStart[1]; },
         [](mainWND* w) {
             EXPECT_EQ(GLOBAL_VARS::gPortNumberCC, 1);
             EXPECT_EQ(w->ccPU[0]->itemText(0), QStringLiteral("1"));
             EXPECT_EQ(w->ccPU[1]->itemText(127), QStringLiteral("128"));
             // Numbering from 1 shows the stored value plus one: stored 0 appears as "1" and
             // stored 127 as "128".
             EXPECT_EQ(cell(w, 99, 6), QString::number(low(99, PresetRecord::ccControllerByte(0)) + 1));
         },
         [](prefsWND* d) { return d->ccStart[1]->isChecked(); }},
        {"pedals from 1", [](prefsWND* d) { return d->expStart[1]; },
         [](mainWND* w) {
             EXPECT_EQ(GLOBAL_VARS::gPortNumberEXP, 1);
             EXPECT_EQ(w->epPU[1]->itemText(0), QStringLiteral("1"));
             EXPECT_EQ(cell(w, 0, 15), QString::number(low(0, PresetRecord::pedalControllerByte(1)) + 1));
         },
         [](prefsWND* d) { return d->expStart[1]->isChecked(); }},
        {"notes from C-1", [](prefsWND* d) { return d->noteST[1]; },
         [](mainWND* w) {
             EXPECT_EQ(GLOBAL_VARS::gMIDINoteRange, 1);
             EXPECT_EQ(w->notePU->itemText(0), QStringLiteral("C-1"));
             // With this naming, note 60 is named C4, and the typed note names change along with
             // the popup.
             EXPECT_EQ(GLOBAL_VARS::gMIDInotes[60], QStringLiteral("C4")) << "typed note names follow the naming";
             EXPECT_EQ(cell(w, 12, 18), w->notePU->itemText(low(12, PresetRecord::Note)));
         },
         [](prefsWND* d) { return d->noteST[1]->isChecked(); }},
        {"Block-S", [](prefsWND* d) { return d->RBSendStyle[3]; },
         [](mainWND*) { EXPECT_EQ(GLOBAL_VARS::gSYSEXSendStyle, 3); },
         [](prefsWND* d) { return d->RBSendStyle[3]->isChecked() && !d->RBSendStyle[0]->isChecked(); }},
    };
    // Each case runs once with Cancel and once with OK. Both must give the same result, because
    // these settings apply when they are selected.
    for (const Case& c : cases) {
        for (bool ok : {false, true}) {
            VornHarness h;
            auto* w = h.open();
            // Preset 36 is shown first, so the popups hold its values before the numbering
            // changes.
            w->presetNumber = 36;
            w->showPresetData();
            const QList<int> rows = selectedRows(w);
            runPreferences(h, [&c](prefsWND* d) { c.button(d)->click(); }, ok);
            SCOPED_TRACE(std::string(c.what) + (ok ? ", OK" : ", Cancel"));
            c.check(w);
            EXPECT_EQ(selectedRows(w), rows) << "the popups keep the preset's values";
            EXPECT_FALSE(GLOBAL_VARS::gMadeChanges) << "only the display changed";
            // Reopened and cancelled, so the dialog's initial state reflects what was chosen
            // before.
            runPreferences(h, [&c](prefsWND* d) { EXPECT_TRUE(c.shownAgain(d)); }, false);
        }
    }
}

TEST(Prefs, PortsDeviceAndUpdateCheckAreTakenOnlyOnOK)
{
    // Filled by the harness's prepare callback and read later by reference from the checks.
    MidiEndpointRef otherIn = 0, otherOut = 0;
    struct Case {
        const char* what;
        Fill fill;
        bool ok;
        bool polls;
        std::function<void(VornHarness&)> check;
    } cases[] = {
        {"device number, OK", [](prefsWND* d) { d->midiCHPU->setCurrentIndex(4); }, true, true,
         [](VornHarness& h) {
             EXPECT_EQ(h.w->midiChannel, 4);
             EXPECT_EQ(h.w->midiCHPU->currentText(), QStringLiteral("5"));
         }},
        {"input port, OK", [](prefsWND* d) { d->midiInPortPU->setCurrentIndex(1); }, true, true,
         [&otherIn](VornHarness& h) {
             EXPECT_TRUE(h.net->isConnected(otherIn));
             EXPECT_FALSE(h.net->isConnected(h.fcb->source()));
         }},
        {"output port, OK", [](prefsWND* d) { d->midiOutPortPU->setCurrentIndex(1); }, true, true,
         [&otherOut](VornHarness& h) { EXPECT_EQ(h.w->currentDest, otherOut); }},
        {"update check only, OK", [](prefsWND* d) { d->autoUPDCB->setChecked(true); }, true, false,
         [](VornHarness& h) { EXPECT_TRUE(h.w->autoUPDCB->isChecked()); }},
        {"ports, device and update check, Cancel",
         [](prefsWND* d) {
             d->midiInPortPU->setCurrentIndex(1);
             d->midiOutPortPU->setCurrentIndex(1);
             d->midiCHPU->setCurrentIndex(9);
             d->autoUPDCB->setChecked(true);
         },
         false, false,
         [](VornHarness& h) {
             EXPECT_TRUE(h.net->isConnected(h.fcb->source()));
             EXPECT_EQ(h.w->currentDest, h.fcb->destination());
             EXPECT_EQ(h.w->midiChannel, 0);
             EXPECT_FALSE(h.w->autoUPDCB->isChecked());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // prepare adds a second source and destination before the window opens. The checks expect
        // row 1 of each port popup to be these ports.
        VornHarness h({.withFcb = true, .prepare = [&](VirtualMidiService& net) {
                           otherIn = net.addSource(QStringLiteral("Other In"), QStringLiteral("Box"));
                           otherOut = net.addDestination(QStringLiteral("Other Out"), QStringLiteral("Box"));
                       }});
        auto* w = h.open();
        // Lets the first polling run end, as the next line asserts.
        h.tick();
        h.deliver();
        ASSERT_FALSE(w->link->connectTimer->isActive()) << "the first polling run has ended";
        ASSERT_EQ(w->powerLamp, mainWND::PowerLamp::Green);
        // Kept to show the link text is unchanged when no new polling starts.
        const QString linkState = w->productNameST->text();

        runPreferences(h, [&](prefsWND* d) {
            // The dialog works on copies of the main window's lists.
            ASSERT_EQ(d->midiInPortPU->count(), w->midiInPortPU->count());
            for (int row = 0; row < d->midiInPortPU->count(); ++row)
                EXPECT_EQ(d->midiInPortPU->itemText(row), w->midiInPortPU->itemText(row));
            EXPECT_EQ(d->midiOutPortPU->currentIndex(), w->midiOutPortPU->currentIndex());
            c.fill(d);
        }, c.ok);

        c.check(h);
        // Polling restarts only in the cases marked polls: OK with a new device number or port.
        // The update-check-only case and the Cancel case leave the green lamp and the text as they
        // were.
        EXPECT_EQ(w->link->connectTimer->isActive(), c.polls);
        if (c.polls) {
            EXPECT_EQ(w->powerLamp, mainWND::PowerLamp::None);
            EXPECT_EQ(w->productNameST->text(), QStringLiteral("Polling MIDI devices..."));
            EXPECT_TRUE(w->ProgressWheel1->isVisible());
        } else {
            EXPECT_EQ(w->powerLamp, mainWND::PowerLamp::Green);
            EXPECT_EQ(w->productNameST->text(), linkState);
        }
    }
}

TEST(Prefs, SettingsComeBackAfterCloseAndNewStart)
{
    VornHarness h;
    auto* w = h.open();
    runPreferences(h, [](prefsWND* d) {
        d->pcStart[0]->click();
        d->noteST[1]->click();
        d->RBSendStyle[2]->click();
        d->midiCHPU->setCurrentIndex(6);
        d->autoUPDCB->setChecked(true);
    }, true);
    EXPECT_EQ(w->midiChannel, 6);
    // No control shows it, so only the preferences file can bring it back.
    GLOBAL_VARS::gSendSYSEXSlow = true; // no control shows it, but it must survive a save
    // Closing writes the preferences file.
    h.closeQuietly(); // closing writes the preferences

    // Globals are reset, so every value checked after the reopen must come from the preferences
    // file.
    GLOBAL_VARS::gResetState();
    w = h.open();
    EXPECT_EQ(GLOBAL_VARS::gPortNumberPC, 0);
    EXPECT_EQ(GLOBAL_VARS::gMIDINoteRange, 1);
    EXPECT_EQ(GLOBAL_VARS::gSYSEXSendStyle, 2);
    EXPECT_TRUE(GLOBAL_VARS::gSendSYSEXSlow);
    EXPECT_EQ(w->pcPU[0]->itemText(0), QStringLiteral("0"));
    EXPECT_EQ(w->notePU->itemText(0), QStringLiteral("C-1"));
    EXPECT_EQ(w->midiCHPU->currentIndex(), 6);
    EXPECT_EQ(w->midiChannel, 6);
    EXPECT_TRUE(w->autoUPDCB->isChecked());
    // Cancel, so this check writes nothing back.
    runPreferences(h, [](prefsWND* d) {
        EXPECT_TRUE(d->pcStart[0]->isChecked());
        EXPECT_TRUE(d->RBSendStyle[2]->isChecked());
        EXPECT_EQ(d->midiCHPU->currentIndex(), 6);
        EXPECT_TRUE(d->autoUPDCB->isChecked());
    }, false);
}
