// The comments' automatic save waits two seconds after the last key: every key typed into a
// comment starts the count again, whatever the key.

#include "app/DataFolders.h"
#include "app/GLOBAL_VARS.h"
#include "tests/support/VornHarness.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProperty>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

TEST(CommentsAutoSave, EveryKeyStartsTheTwoSecondsAgain)
{
    const struct {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    } keys[] = {
        {"a letter", Qt::Key_B, Qt::NoModifier},
        {"a capital", Qt::Key_C, Qt::ShiftModifier},
        {"a digit", Qt::Key_7, Qt::NoModifier},
        {"a blank", Qt::Key_Space, Qt::NoModifier},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier},
        {"Return, which moves to the next comment", Qt::Key_Return, Qt::NoModifier},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.what);
        VornHarness h({.withFcb = false, .prepare = {}});
        auto* w = h.open();
        const QString file = DataFolders::folder(DataFolders::kComments) + QStringLiteral("/Live");
        QDir().mkpath(QFileInfo(file).path());
        h.ui.fileAnswers.push_back(file);
        ASSERT_TRUE(w->notesSaveAsMenu());
        w->notesLB_CellClick(3, 1, nullptr);
        auto* editor = qobject_cast<QLineEdit*>(w->notesLB->indexWidget(w->notesLB->model()->index(3, 1)));
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_A);
        ASSERT_TRUE(w->timerNOTEkeys->isActive());
        ASSERT_EQ(w->timerNOTEkeys->interval(), 2000);

        // A start of a running timer stops and starts it: both show on its active property,
        // where a timer left running shows nothing.
        int starts = 0;
        const QPropertyNotifier counted = w->timerNOTEkeys->bindableActive().addNotifier([&] {
            if (w->timerNOTEkeys->isActive())
                ++starts;
        });
        QTest::keyClick(editor, k.key, k.mods);
        EXPECT_GE(starts, 1) << "the count starts again";
        EXPECT_TRUE(w->timerNOTEkeys->isActive());
        EXPECT_EQ(w->timerNOTEkeys->interval(), 2000);
        EXPECT_EQ(readFile(file), QByteArray(99, '\n')) << "nothing saved while typing goes on";
    }
}
