// The About box opened from File > About Vorn on the real main window.

#include "VornVersion.h"
#include "app/MenuBar1.h"
#include "app/splashWND.h"
#include "mainwindow/Canvas.h"
#include "tests/support/VornHarness.h"

#include <QAction>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

TEST(About, ShowsTheVersionAndTheLargestSysexPacketAndClosesOnRelease)
{
    // Each case picks whether a SysEx dump arrives before the box opens, which sets the expected
    // buffer-size text, and which widget, by object name, takes the press and release.
    struct Case {
        const char* what;
        bool dumpReceived;
        const char* bufferSize;
        const char* pressOn; // the control pressed and released
    } cases[] = {
        {"before any SysEx", false, "0", "Canvas1"},
        {"after a dump in 256-byte chunks", true, "256", "StaticText2(1)"},
        {"on the buffer-size label", false, "0", "StaticText1(6)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh harness and window for each case, so a dump delivered in one case cannot leave
        // its buffer size behind for the next.
        VornHarness h;
        auto* w = h.open();
        if (c.dumpReceived) {
            // In the dump case the harness ticks before it delivers, and the label is then
            // expected to read 256.
            h.tick();
            h.deliver();
        }
        // Queued before the menu action fires; the emptiness check after the trigger shows that
        // the opened dialog used it, and the lambda's return value is the dialog's answer.
        h.ui.dialogAnswers.push_back([&c](QDialog* d) {
            auto* box = qobject_cast<splashWND*>(d);
            EXPECT_NE(box, nullptr);
            // Returning early keeps a null box from being dereferenced while the failed
            // expectation is still reported.
            if (!box)
                return 0;
            EXPECT_EQ(box->windowTitle(), QStringLiteral("About Vorn"));
            EXPECT_EQ(box->size(), QSize(443, 290));
            EXPECT_TRUE(box->windowFlags().testFlag(Qt::FramelessWindowHint));
            EXPECT_FALSE(box->Canvas1->backdrop().isNull());
            EXPECT_EQ(box->StaticText1[1]->text(), QStringLiteral("Version " VORN_VERSION));
            EXPECT_EQ(box->StaticText2[0]->text(), QStringLiteral("Beta testers:"));
            // Four newlines separate five lines.
            EXPECT_EQ(box->StaticText2[1]->text().count(QLatin1Char('\n')), 4) << "five credit lines";
            EXPECT_EQ(box->StaticText1[6]->text(), QString::fromLatin1(c.bufferSize));

            // Shown first, so the visibility checks can tell that the release, not the press,
            // closes it.
            box->show();
            auto* target = box->findChild<QWidget*>(QString::fromLatin1(c.pressOn));
            EXPECT_NE(target, nullptr);
            if (!target)
                return 0;
            QTest::mousePress(target, Qt::LeftButton);
            EXPECT_TRUE(box->isVisible()) << "a press alone leaves it open";
            QTest::mouseRelease(target, Qt::LeftButton);
            EXPECT_FALSE(box->isVisible());
            return box->result();
        });
        QAction* about = w->menuBar1->item(QStringLiteral("FileAboutVorn"));
        ASSERT_NE(about, nullptr);
        about->trigger();
        // Exactly one dialog, titled About Vorn, is recorded.
        EXPECT_EQ(h.ui.dialogs, std::vector<QString>{QStringLiteral("About Vorn")});
        EXPECT_TRUE(h.ui.dialogAnswers.empty());
    }
}

TEST(About, LabelsLieOnThePictureAndInsideTheBox)
{
    VornHarness h;
    auto* w = h.open();
    // Built directly rather than through the menu, so its labels can be inspected without queuing
    // a dialog answer.
    splashWND box(w);
    for (QLabel* label : box.findChildren<QLabel*>()) {
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_FALSE(label->autoFillBackground()) << "no box of another colour around the text";
        // The label's top-left corner is mapped into box coordinates and paired with its size,
        // giving its rectangle within the box.
        const QRect inBox(label->mapTo(&box, QPoint(0, 0)), label->size());
        EXPECT_TRUE(box.rect().contains(inBox)) << "clipped by the box's edge";
    }
    // The buffer-size value in the dark bottom band takes the band's light ink.
    const QColor ink = box.StaticText1[6]->palette().color(QPalette::WindowText);
    // Lightness runs from 0 to 255, so above 150 means light ink.
    EXPECT_GT(ink.lightness(), 150);
}
