// Keyboard focus in the main window: Tab and Shift+Tab reach only controls that can be seen,
// and the editor's controls come in their set order.

#include "tests/support/VornHarness.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Within the window's content area and shown.
bool inSight(mainWND* w, QWidget* widget)
{
    QWidget* content = w->centralWidget();
    if (!widget->isVisibleTo(w) || !content->isAncestorOf(widget))
        return widget == w || !content->isAncestorOf(widget); // menu bar and the like
    const QRect on(widget->mapTo(content, QPoint(0, 0)), widget->size());
    return content->rect().contains(on);
}

// The controls that hold focus after each of the given number of key presses.
QStringList walk(mainWND* w, QWidget* from, int presses, Qt::KeyboardModifiers modifiers)
{
    from->setFocus(Qt::TabFocusReason);
    QStringList seen;
    for (int i = 0; i < presses; ++i) {
        QWidget* focus = w->focusWidget();
        if (!focus)
            break;
        QTest::keyClick(focus, modifiers & Qt::ShiftModifier ? Qt::Key_Backtab : Qt::Key_Tab, modifiers);
        QWidget* now = w->focusWidget();
        if (!now)
            break;
        EXPECT_TRUE(inSight(w, now)) << now->objectName().toStdString() << " took the focus out of sight";
        seen << now->objectName();
    }
    return seen;
}

} // namespace

TEST(KeyboardFocus, ControlsOutOfSightNeverTakeTheFocus)
{
    VornHarness h;
    auto* w = h.open();
    for (QWidget* unseen : std::initializer_list<QWidget*>{w->midiInPortPU, w->midiOutPortPU, w->midiCHPU,
                                                           w->connectBTN, w->autoUPDCB}) {
        SCOPED_TRACE(unseen->objectName().toStdString());
        EXPECT_EQ(unseen->focusPolicy(), Qt::NoFocus);
    }
    EXPECT_EQ(w->notesLB->focusPolicy(), Qt::NoFocus) << "the comments panel is beyond the right edge";

    // Shift+Tab from the editor's first field once landed in the device-number popup, where
    // an arrow key changed the device number unseen.
    const int device = w->midiCHPU->currentIndex();
    const QStringList back = walk(w, w->ccValueEF[0], 80, Qt::ShiftModifier);
    const QStringList forth = walk(w, w->ccValueEF[0], 80, Qt::NoModifier);
    for (const char* hidden : {"midiCHPU", "midiInPortPU", "midiOutPortPU", "autoUPDCB", "notesLB"}) {
        EXPECT_FALSE(back.contains(QLatin1String(hidden))) << hidden;
        EXPECT_FALSE(forth.contains(QLatin1String(hidden))) << hidden;
    }
    QTest::keyClick(w->focusWidget(), Qt::Key_Down);
    EXPECT_EQ(w->midiCHPU->currentIndex(), device);
}

TEST(KeyboardFocus, CommentsListTakesTheFocusOnlyWhileShown)
{
    VornHarness h;
    auto* w = h.open();
    w->setContentWidth(1264);
    EXPECT_EQ(w->notesLB->focusPolicy(), Qt::StrongFocus);
    w->notesLB->setFocus();
    ASSERT_EQ(w->focusWidget(), w->notesLB);
    w->setContentWidth(932);
    EXPECT_EQ(w->notesLB->focusPolicy(), Qt::NoFocus);
    EXPECT_NE(w->focusWidget(), w->notesLB) << "the hidden list let go of the focus";
}

TEST(KeyboardFocus, EditorTabOrder)
{
    VornHarness h;
    auto* w = h.open();
    const QStringList order = {
        "ccValueEF(1)", "epValueEF(0)", "epValueEF(1)", "epValueEF(2)", "epValueEF(3)",
        "pcPU(0)", "pcPU(1)", "pcPU(2)", "pcPU(3)", "pcPU(4)",
        "ccPU(0)", "ccPU(1)", "epPU(0)", "epPU(1)", "midiNumberPU",
        "pcCB(4)", "pcCB(3)", "pcCB(2)", "pcCB(1)", "pcCB(0)",
        "refFilePU", "ccCB(1)", "ccCB(0)", "relayCB(1)", "relayCB(0)",
        "epCC(1)", "epCC(0)", "noteCCCB", "notePU",
    };
    // Controls of elements that are off are greyed and skipped, as Qt skips every disabled control.
    QStringList expected;
    for (const QString& name : order) {
        auto* c = w->findChild<QWidget*>(name);
        ASSERT_NE(c, nullptr) << name.toStdString();
        if (c->isEnabled())
            expected << name;
    }
    ASSERT_TRUE(w->ccValueEF[0]->isEnabled() && w->notePU->isEnabled());
    const QStringList forth = walk(w, w->ccValueEF[0], static_cast<int>(expected.size()), Qt::NoModifier);
    EXPECT_EQ(forth, expected);
    // Backwards it is the same road.
    QStringList reversed(expected.rbegin() + 1, expected.rend());
    reversed << QStringLiteral("ccValueEF(0)");
    EXPECT_EQ(walk(w, w->notePU, static_cast<int>(reversed.size()), Qt::ShiftModifier), reversed);
}
