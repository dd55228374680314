// The link state the window shows and keeps: the current-preset request held silent while
// Sim plays, Receive starting from empty comments, a refused reply stopping the wheel, and
// "Single" sending with its own page and bar.

#include "app/GLOBAL_VARS.h"
#include "tests/support/VornHarness.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>
#include <utility>

using Request = FcbProtocol::Request;

namespace {

// Opened, polled and answered: the unit's memory is in the window.
mainWND* linked(VornHarness& h)
{
    auto* w = h.open();
    h.tick();
    h.deliver();
    EXPECT_EQ(w->powerLamp, mainWND::PowerLamp::Green);
    h.fcb->clearRecords();
    return w;
}

QString comment(const mainWND* w, int row)
{
    const QTableWidgetItem* item = w->notesLB->item(row, 1);
    return item ? item->text() : QString();
}

} // namespace

TEST(LinkStates, TheRequestTimerSendsNothingWhileSimIsOn)
{
    VornHarness h;
    auto* w = linked(h);
    w->BUTSymMode->click();
    ASSERT_TRUE(w->simMode);

    // A preset chosen at the pedalboard starts the timer; when it fires nothing goes out,
    // and nothing is sent later in its place.
    h.fcb->sendFromPedal({{0, {0xC0, 0x05}}});
    h.deliver();
    ASSERT_TRUE(w->link->requestTimer->isActive());
    w->link->requestTimer_Action();
    EXPECT_FALSE(w->link->requestTimer->isActive());
    w->link->startRequestTimer();
    w->link->requestTimer_Action();
    h.deliver();
    EXPECT_EQ(h.fcb->requestCount(Request::CurrentPreset), 0);

    // Sync asks at once, Sim or not.
    w->butSync_Action();
    EXPECT_EQ(h.fcb->requestCount(Request::CurrentPreset), 1);
    h.deliver();

    // Sim off: the request follows one timer period later.
    w->BUTSymMode->click();
    ASSERT_FALSE(w->simMode);
    ASSERT_TRUE(w->link->requestTimer->isActive());
    EXPECT_EQ(h.fcb->requestCount(Request::CurrentPreset), 1);
    w->link->requestTimer_Action();
    EXPECT_EQ(h.fcb->requestCount(Request::CurrentPreset), 2);

    // A timer that fired during a send while Sim was on is not made up for after it.
    w->BUTSymMode->click();
    ASSERT_TRUE(w->simMode);
    GLOBAL_VARS::gSYSEXSendStyle = 1;
    bool paused = false;
    h.ui.boxAnswers.push_back(0); // "Send"
    w->butSendSysex_Action();
    h.finishSend([&] {
        if (std::exchange(paused, true))
            return;
        w->link->startRequestTimer();
        w->link->requestTimer_Action();
    });
    EXPECT_TRUE(paused);
    EXPECT_EQ(h.fcb->requestCount(Request::CurrentPreset), 2);
}

TEST(LinkStates, SwitchingSimOffWithTheRedLampAsksNothing)
{
    VornHarness h;
    h.fcb->setFirmware(0x050D); // firmware 1.0: red lamp
    auto* w = h.open();
    h.tick();
    h.deliver();
    ASSERT_EQ(w->powerLamp, mainWND::PowerLamp::Red);
    w->BUTSymMode->click();
    w->BUTSymMode->click();
    ASSERT_FALSE(w->simMode);
    EXPECT_FALSE(w->link->requestTimer->isActive());
}

TEST(LinkStates, ReceiveStartsFromEmptyUntitledComments)
{
    struct Case {
        const char* what;
        bool dataModified, notesModified;
        std::vector<int> answers; // to the save questions, in order: Save 0, Don't Save 1, Cancel 2
        bool cleared;
    } cases[] = {
        {"unmodified comments", false, false, {}, true},
        {"modified comments, Don't Save", false, true, {1}, true},
        {"modified comments, Cancel", false, true, {2}, false},
        {"both modified, Don't Save, Don't Save", true, true, {1, 1}, true},
        // A Cancel at the second question keeps everything, both marks included.
        {"both modified, Don't Save, Cancel", true, true, {1, 2}, false},
    };
    for (const Case& c : cases) {
        VornHarness h;
        auto* w = linked(h);
        w->setNoteComment(12, QStringLiteral("Lead"));
        w->setNoteComment(40, QStringLiteral("Clean"));
        GLOBAL_VARS::gNotesFileName = QStringLiteral("Live set");
        GLOBAL_VARS::gMadeNoteChanges = c.notesModified;
        GLOBAL_VARS::gMadeChanges = c.dataModified;
        h.ui.boxAnswers.assign(c.answers.begin(), c.answers.end());
        w->butReceive_Action();
        EXPECT_EQ(h.ui.boxes.size(), c.answers.size()) << c.what;
        EXPECT_EQ(w->link->connectTimer->isActive(), c.cleared) << c.what;
        if (!c.cleared) {
            EXPECT_EQ(comment(w, 12), QStringLiteral("Lead")) << c.what;
            EXPECT_EQ(GLOBAL_VARS::gNotesFileName, QStringLiteral("Live set")) << c.what;
            EXPECT_EQ(GLOBAL_VARS::gMadeNoteChanges, c.notesModified) << c.what;
            EXPECT_EQ(GLOBAL_VARS::gMadeChanges, c.dataModified) << c.what;
            continue;
        }
        ASSERT_EQ(w->notesLB->rowCount(), 100) << c.what;
        for (int row = 0; row < 99; ++row)
            ASSERT_EQ(comment(w, row), QString()) << c.what << " row " << row;
        EXPECT_EQ(comment(w, 99), QStringLiteral("Untitled")) << c.what;
        EXPECT_EQ(GLOBAL_VARS::gNotesFileName, QStringLiteral("Untitled")) << c.what;
        EXPECT_FALSE(GLOBAL_VARS::gMadeNoteChanges) << c.what << ": nothing left to save";
        EXPECT_FALSE(GLOBAL_VARS::gMadeChanges) << c.what;
        // The new dump comes; the comments stay empty.
        h.tick();
        h.deliver();
        EXPECT_EQ(comment(w, 12), QString()) << c.what;
    }
}

TEST(LinkStates, ARefusedReplyStopsTheWheel)
{
    struct Case {
        std::uint16_t code;
        const char* label;
    } cases[] = {
        {0x050D, "Behringer FCB1010 - 1.0"},
        {0x000E, "Uno FCB1010 - 1.0.0"},
        {0x00A0, "MIDI Interface Err"},
        {0x0A00, "Unknown firmware"},
    };
    for (const Case& c : cases) {
        // From the run at start, and from a run started by Receive after a dump was read.
        for (bool afterADump : {false, true}) {
            VornHarness h;
            if (afterADump)
                linked(h);
            else
                h.open();
            mainWND* w = h.w;
            h.fcb->setFirmware(c.code);
            if (afterADump)
                w->butReceive_Action();
            ASSERT_TRUE(w->ProgressWheel1->isVisible()) << c.label;
            h.tick();
            h.deliver();
            EXPECT_EQ(w->productNameST->text(), QString::fromLatin1(c.label));
            EXPECT_FALSE(w->ProgressWheel1->isVisible()) << c.label << afterADump;
            EXPECT_FALSE(w->ProgressWheel1->isEnabled()) << c.label << afterADump;
            EXPECT_EQ(w->powerLamp, mainWND::PowerLamp::Red) << c.label;
            EXPECT_FALSE(w->link->connectTimer->isActive()) << c.label;
        }
    }
    // A firmware that is read keeps the wheel turning until its dump has come.
    VornHarness h;
    h.fcb->setAnswersDumpRequest(false);
    auto* w = h.open();
    h.tick();
    h.deliver();
    EXPECT_TRUE(w->ProgressWheel1->isVisible());
    EXPECT_TRUE(w->ProgressWheel1->isEnabled());
    h.fcb->pushDump();
    h.deliver();
    EXPECT_FALSE(w->ProgressWheel1->isVisible());
}

TEST(LinkStates, SingleSendsByteByByteUnderItsOwnPageAndBar)
{
    VornHarness h;
    auto* w = linked(h);
    GLOBAL_VARS::gSYSEXSendStyle = 2;
    w->ProgressBar2->setValue(77); // whatever an earlier send left
    const int blockBarMaximum = w->ProgressBar1->maximum();
    // What the unit sees as each byte arrives: the strip's page and the bars.
    struct Seen {
        int page, value, maximum;
        bool singleBarShown, blockBarShown, blockBarTouched;
    };
    std::vector<Seen> seen;
    QByteArray received;
    h.net->setPeer(h.fcb->destination(), [&](const QByteArray& b) {
        received += b;
        seen.push_back({w->PagePanel2->currentIndex(), w->ProgressBar2->value(), w->ProgressBar2->maximum(),
                        w->ProgressBar2->isVisible(), w->ProgressBar1->isVisible(),
                        w->ProgressBar1->value() != 0 || w->ProgressBar1->maximum() != blockBarMaximum});
    });
    h.ui.boxAnswers.push_back(0); // "Send"
    w->butSendSysex_Action();
    h.finishSend();
    h.net->setPeer(h.fcb->destination(), {});

    w->buildSysex();
    EXPECT_EQ(received, bytesOf(w->sysexFCB));
    ASSERT_EQ(seen.size(), 2352u);
    for (std::size_t k = 0; k < seen.size(); ++k) {
        const Seen& s = seen[k];
        ASSERT_EQ(s.page, 2) << k;
        ASSERT_EQ(s.value, static_cast<int>(k) + 1) << k;
        ASSERT_EQ(s.maximum, 2352) << k;
        ASSERT_TRUE(s.singleBarShown) << k;
        ASSERT_FALSE(s.blockBarShown) << k;
        ASSERT_FALSE(s.blockBarTouched) << k;
    }
    // The page's caption names the style.
    const QWidget* page = w->PagePanel2->widget(2);
    ASSERT_NE(page, nullptr);
    bool captioned = false;
    for (const QLabel* l : page->findChildren<QLabel*>())
        captioned |= l->text() == QStringLiteral("SYSEX Single Byte:");
    EXPECT_TRUE(captioned);
    EXPECT_TRUE(page->isAncestorOf(w->ProgressBar2));
    // Afterwards the lamp and label again, the bar back at 0.
    EXPECT_EQ(w->PagePanel2->currentIndex(), 0);
    EXPECT_EQ(w->ProgressBar2->value(), 0);
    EXPECT_TRUE(w->productNameST->isVisible());
    EXPECT_EQ(h.ui.boxes.size(), 1u); // the instructions only
}
