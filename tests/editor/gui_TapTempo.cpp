// Edit > Set Tap Tempo on the real main window.

#include "app/GLOBAL_VARS.h"
#include "editor/tapWND.h"
#include "tests/support/VornHarness.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Points at the current preset's 16-byte record in the global FCB image, presetNumber * 16 bytes
// in.
std::uint8_t* current(mainWND* w) { return GLOBAL_VARS::gFCB.data() + w->presetNumber * 16; }

// Holds what the dialog showed when it opened, captured before the answer changes anything.
struct Shown {
    QString delay, cc, value;
};

// Records what the dialog showed, then changes it and presses a button.
std::function<int(QDialog*)> answer(Shown* shown, const QString& delay, int ccItem, const QString& value, bool apply)
{
    // Returned as a dialog answer to the harness. An empty delay or value, or a negative ccItem,
    // keeps what the dialog showed.
    return [=](QDialog* d) {
        auto* dialog = dynamic_cast<taptempoWND*>(d);
        EXPECT_NE(dialog, nullptr);
        if (!dialog)
            return 0;
        *shown = {dialog->delayPOP->currentText(), dialog->ccChange->currentText(), dialog->ccVal->text()};
        if (!delay.isEmpty())
            dialog->delayPOP->setEditText(delay);
        if (ccItem >= 0)
            dialog->ccChange->setCurrentIndex(ccItem);
        if (!value.isEmpty())
            dialog->ccVal->setText(value);
        (apply ? dialog->okBTN : dialog->cancelBTN)->click();
        return 0;
    };
}
} // namespace

TEST(TapTempo, FillsFromTheEditorAndAppliesThroughIt)
{
    // In "worked example", note 50 shows as a delay of 500; typing 350 stores note 35, and item 11
    // and value 100 are stored as they are. "note 0" shows 10 and stores 1, and a typed value of
    // 999 is held at 127.
    struct Case {
        const char* what;
        int note, controller, value;
        bool noteOn, ccOn;
        QString delay; // typed; empty keeps what is shown
        int ccItem;
        QString typedValue;
        Shown shown;
        int noteAfter, controllerAfter, valueAfter;
    } cases[] = {
        {"worked example", 50, 64, 10, false, true, QStringLiteral("350"), 11, QStringLiteral("100"),
         {QStringLiteral("500"), QStringLiteral("64"), QStringLiteral("10")}, 35, 11, 100},
        {"note 0", 0, 0, 0, true, false, {}, -1, {}, {QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("0")}, 1, 0, 0},
        {"note 1", 1, 5, 3, true, false, {}, -1, {}, {QStringLiteral("10"), QStringLiteral("5"), QStringLiteral("3")}, 1, 5, 3},
        {"note 127, controller 127", 127, 0, 0, false, true, {}, 127, {},
         {QStringLiteral("1270"), QStringLiteral("0"), QStringLiteral("0")}, 127, 127, 0},
        {"typed delay of 5000", 20, 7, 1, true, true, QStringLiteral("5000"), -1, QStringLiteral("999"),
         {QStringLiteral("200"), QStringLiteral("7"), QStringLiteral("1")}, 127, 7, 127},
        {"typed delay rounds", 20, 7, 1, true, true, QStringLiteral("234"), -1, {},
         {QStringLiteral("200"), QStringLiteral("7"), QStringLiteral("1")}, 23, 7, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VornHarness h({.withFcb = false, .prepare = {}});
        auto* w = h.open();
        w->bankNumber = 2;
        w->setFootButton(3);
        std::uint8_t* r = current(w);
        // Bit 7 of the note byte is set when the case's noteOn is false; after applying, the test
        // expects bit 7 to be clear.
        r[15] = std::uint8_t(c.note | (c.noteOn ? 0 : 0x80));
        r[5] = std::uint8_t(c.controller | (c.ccOn ? 0 : 0x80));
        // Bit 7 of the value byte must still be set after applying.
        r[6] = std::uint8_t(c.value | 0x80); // switch 1 on: kept
        // Byte 0 is read before the dialog and compared after it, to show the dialog leaves it
        // alone.
        const std::uint8_t pc1 = r[0];
        w->showPresetData();
        // Clears the modified state, so the gMadeChanges check below can only pass through the
        // dialog's change.
        GLOBAL_VARS::gSetWindowModified(w, false);
        Shown shown;
        h.ui.dialogAnswers.push_back(answer(&shown, c.delay, c.ccItem, c.typedValue, true));
        w->_EditSetTapTempo_Action();
        EXPECT_EQ(shown.delay, c.shown.delay);
        EXPECT_EQ(shown.cc, c.shown.cc);
        EXPECT_EQ(shown.value, c.shown.value);
        EXPECT_EQ(r[15], c.noteAfter) << "the note, switched on";
        EXPECT_EQ(r[5], 0x80 | c.controllerAfter) << "control change 1 off";
        EXPECT_EQ(r[6], 0x80 | c.valueAfter) << "the value stored at once";
        // The editor's first value field must show the stored value at once, e.g. "100" in the
        // worked example.
        EXPECT_EQ(w->ccValueEF[0]->text(), QString::number(c.valueAfter));
        EXPECT_EQ(r[0], pc1);
        EXPECT_TRUE(GLOBAL_VARS::gMadeChanges);
    }
}

TEST(TapTempo, ControllersAreNumberedInTheBaseOfThePreferences)
{
    // Choosing "80" stores controller 80 in 0-127 and 79 in 1-128, as "80" in the editor does.
    for (int base : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "base " << base);
        VornHarness h({.withFcb = false, .prepare = {}});
        auto* w = h.open();
        // The preference base shifts every controller label by one, and both popups are rebuilt in
        // that base before the preset is shown.
        GLOBAL_VARS::gPortNumberCC = base;
        w->buildRangeCC(0);
        w->buildRangeCC(1);
        w->bankNumber = 1;
        w->setFootButton(2);
        std::uint8_t* r = current(w);
        r[5] = 64;
        w->showPresetData();
        // The stored 64 shows as "64" in base 0 and as "65" in base 1.
        ASSERT_EQ(w->ccPU[0]->currentText(), QString::number(64 + base));

        QStringList items;
        QString shownOnOpening;
        h.ui.dialogAnswers.push_back([&](QDialog* d) {
            auto* dialog = dynamic_cast<taptempoWND*>(d);
            EXPECT_NE(dialog, nullptr);
            if (!dialog)
                return 0;
            for (int k = 0; k < dialog->ccChange->count(); ++k)
                items << dialog->ccChange->itemText(k);
            shownOnOpening = dialog->ccChange->currentText();
            dialog->ccChange->setCurrentIndex(dialog->ccChange->findText(QStringLiteral("80")));
            dialog->okBTN->click();
            return 0;
        });
        w->_EditSetTapTempo_Action();
        // 128 items from base to 127 + base, i.e. "0" to "127" or "1" to "128".
        ASSERT_EQ(items.size(), 128);
        EXPECT_EQ(items.front(), QString::number(base));
        EXPECT_EQ(items.back(), QString::number(127 + base));
        EXPECT_EQ(shownOnOpening, QString::number(64 + base)) << "the dialog shows what the editor shows";
        // "80" in base 1 is controller 79, so the record keeps the controller number, not its
        // label.
        EXPECT_EQ(r[5] & 0x7F, 80 - base);
        EXPECT_EQ(w->ccPU[0]->currentText(), QStringLiteral("80")) << "the editor shows what was chosen";
    }
}

TEST(TapTempo, CancelAndNoCurrentPresetChangeNothing)
{
    VornHarness h({.withFcb = false, .prepare = {}});
    auto* w = h.open();
    w->bankNumber = 0;
    w->setFootButton(4);
    w->showPresetData();
    GLOBAL_VARS::gSetWindowModified(w, false);
    const auto before = GLOBAL_VARS::gFCB;
    Shown shown;
    // Types new values and then presses Cancel, so nothing may be stored.
    h.ui.dialogAnswers.push_back(answer(&shown, QStringLiteral("700"), 20, QStringLiteral("5"), false));
    w->_EditSetTapTempo_Action();
    EXPECT_EQ(h.ui.dialogs.size(), 1u);
    EXPECT_EQ(GLOBAL_VARS::gFCB, before);
    EXPECT_FALSE(GLOBAL_VARS::gMadeChanges);

    w->footButtonUP_Action(); // bank up: no preset current
    w->_EditSetTapTempo_Action();
    // The record compare shows that the action without a current preset also wrote nothing.
    EXPECT_EQ(h.ui.dialogs.size(), 1u) << "no dialog without a current preset";
    EXPECT_EQ(GLOBAL_VARS::gFCB, before);
}

// Escape and Return leave the dialog open; a close request cancels it as Cancel does, also the one
// a quit makes, which then goes on to close Vorn.
TEST(TapTempo, ACloseRequestCancelsAndAQuitGoesOn)
{
    struct Case {
        const char* what;
        std::function<void(taptempoWND*)> close;
        bool quits;
    } cases[] = {
        {"the window's close button", [](taptempoWND* dialog) { dialog->close(); }, false},
        // A quit asks every window to close, the modal dialog first, and stops at one that stays.
        {"a quit", [](taptempoWND*) { QApplication::closeAllWindows(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VornHarness h({.withFcb = false, .prepare = {}});
        auto* w = h.open();
        const QPointer<mainWND> window(w);
        w->bankNumber = 0;
        w->setFootButton(4);
        w->showPresetData();
        GLOBAL_VARS::gSetWindowModified(w, false);
        const auto before = GLOBAL_VARS::gFCB;
        // Starting values that the answer must change for the checks to pass: false shows the
        // dialog stayed open after the keys, and true shows the close request closed it.
        bool openAfterKeys = false;
        bool openAfterClose = true;
        QString pressed;
        h.ui.dialogAnswers.push_back(answerAs<taptempoWND>([&](taptempoWND* dialog) {
            // On screen as the program shows it: modal within the main window.
            dialog->setWindowModality(Qt::WindowModal);
            dialog->show();
            dialog->delayPOP->setEditText(QStringLiteral("700"));
            dialog->ccVal->setText(QStringLiteral("5"));
            // Escape, Return and Enter are pressed in turn; none of them may close the dialog or
            // record a button.
            for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter})
                QTest::keyClick(dialog, key);
            openAfterKeys = dialog->isVisible() && dialog->btnPressed.isEmpty();
            c.close(dialog);
            openAfterClose = dialog->isVisible();
            pressed = dialog->btnPressed;
            // Passes back the dialog's own result, so the action sees the cancel as it would on
            // screen.
            return dialog->result();
        }));
        w->_EditSetTapTempo_Action();
        EXPECT_TRUE(openAfterKeys) << "Escape or Return closed the dialog";
        EXPECT_FALSE(openAfterClose) << "the close request was refused";
        EXPECT_EQ(pressed, QStringLiteral("Cancel"));
        EXPECT_EQ(GLOBAL_VARS::gFCB, before);
        EXPECT_FALSE(GLOBAL_VARS::gMadeChanges);
        // The QPointer becomes null if the main window is deleted, so a completed quit shows as a
        // window that is gone or hidden.
        EXPECT_EQ(window && window->isVisible(), !c.quits) << "the quit was lost";
    }
}

TEST(TapTempo, DelaysBecomeNotes)
{
    // A delay is read as its leading number, divided by ten, rounded to the nearest note and held
    // to 0-127: "4" gives 0, "5" gives 1, "35ms" gives 4 and "5000" gives 127; text with no number
    // gives 0.
    struct Case {
        const char* text;
        int note;
    } cases[] = {{"10", 1}, {"1270", 127}, {"4", 0}, {"5", 1}, {"1274", 127}, {"5000", 127},
                 {"", 0},   {"abc", 0},    {"35ms", 4}, {"0", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(taptempoWND::noteForDelay(QString::fromLatin1(c.text)), c.note) << c.text;
}
