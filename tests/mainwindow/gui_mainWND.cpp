/*
 * Shows a self-deleting main window, checks its untitled title, then closes it and expects no
 * visible first top-level widget after events run.
 */
#include "app/GLOBAL_VARS.h"
#include "mainwindow/mainWND.h"

#include <QApplication>
#include <gtest/gtest.h>

TEST(MainWindow, OpensWithItsTitleAndClosesCleanly)
{
    auto* w = new mainWND;
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Vorn - Untitled[*]"));
    EXPECT_TRUE(w->close());
    QApplication::processEvents();
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty() || !QApplication::topLevelWidgets().first()->isVisible());
}
