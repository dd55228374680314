// Pictures of the main window and of every dialog it opens, as a user sees them after a dump
// came in: run by hand with
//   QT_QPA_PLATFORM=offscreen build/bin/vorn_gui_tests --gtest_also_run_disabled_tests --gtest_filter='*Screenshot*'
// and look at them; VORN_SCREENSHOT_DIR chooses the folder (default /tmp).

#include "tests/support/VornHarness.h"

#include "app/DataFolders.h"
#include "app/prefsWND.h"
#include "device/introWND.h"
#include "device/unoWND.h"
#include "documents/exportWND.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <gtest/gtest.h>

TEST(Screenshots, DISABLED_MainWindowBothPages)
{
    VornHarness h;
    for (std::size_t p = 0; p < 1600; p += 16) {
        h.fcb->presets()[p] = static_cast<std::uint8_t>(p / 16);
        h.fcb->presets()[p + 5] = 0x07;
        h.fcb->presets()[p + 6] = 0x40 | 0x80;
        h.fcb->presets()[p + 9] = 0x07;
        h.fcb->presets()[p + 11] = 0x7F;
        h.fcb->presets()[p + 12] = 0x80 | 0x0B;
        h.fcb->presets()[p + 15] = 0x3C;
    }
    h.fcb->setCurrentPreset(2, 3);
    // The data folder with the built-in reference lists, as the program makes it at start.
    EXPECT_TRUE(GLOBAL_VARS::gSetupSupportFolders().isEmpty());
    auto* w = h.open();
    h.tick();
    h.deliver();
    // A few edits through the editor, as a user makes them: preset 23 gets program changes
    // 2 and 3 and loses control change 2; preset 25 its note.
    w->pcCB[1]->setChecked(true);
    w->pcPU[1]->setCurrentIndex(41);
    w->pcCB[2]->setChecked(true);
    w->ccCB[1]->setChecked(false);
    w->notePU->setCurrentIndex(64);
    w->footButton_MouseDown(5);
    w->noteCCCB->setChecked(false);
    w->footButton_MouseDown(3);
    const QString dir = qEnvironmentVariableIsEmpty("VORN_SCREENSHOT_DIR") ? QStringLiteral("/tmp")
                                                                          : qEnvironmentVariable("VORN_SCREENSHOT_DIR");
    ASSERT_TRUE(w->grab().save(dir + QStringLiteral("/vorn-floorboard.png")));
    w->BtnView_Action();
    ASSERT_TRUE(w->grab().save(dir + QStringLiteral("/vorn-matrix.png")));
    // The matrix's two dialogs, for a selection of rows.
    for (int r : {30, 31, 32})
        w->matrixLB->selectionModel()->select(w->matrixLB->model()->index(r, 0),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    w->contextualROW = 30;
    w->contextualCOL = 1;
    // The next dialog shown is grabbed to a picture of that name and closed.
    const auto grabNextDialog = [&](const QString& name) {
        h.ui.dialogAnswers.push_back([&, name](QDialog* d) {
            EXPECT_TRUE(d->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png")));
            return 0;
        });
    };
    grabNextDialog(QStringLiteral("vorn-value"));
    w->handleMatrixValue();
    grabNextDialog(QStringLiteral("vorn-notes"));
    w->handleNoteSeq();
    grabNextDialog(QStringLiteral("vorn-preferences"));
    w->handlePrefsWND();
    grabNextDialog(QStringLiteral("vorn-about"));
    w->_FileAboutVorn_Action();

    // The editor's and the files' dialogs, on the floor-board page with a preset current.
    w->BtnView_Action();
    w->footButton_MouseDown(3);
    w->footButton_MouseUp(3);
    grabNextDialog(QStringLiteral("vorn-taptempo"));
    w->_EditSetTapTempo_Action();
    const QString bits = h.home() + QStringLiteral("/pictures.fpp");
    h.ui.dialogAnswers.push_back([&](QDialog* d) {
        EXPECT_TRUE(d->grab().save(dir + QStringLiteral("/vorn-export.png")));
        if (auto* dialog = dynamic_cast<exportWND*>(d)) {
            dialog->commentEF->setPlainText(QStringLiteral("The solo preset for the live set"));
            dialog->BTNSave->click();
        }
        return 0;
    });
    h.ui.fileAnswers.push_back(bits);
    w->fcbBitExport();
    h.ui.fileAnswers.push_back(bits);
    grabNextDialog(QStringLiteral("vorn-import"));
    w->fcbBitImport();
    grabNextDialog(QStringLiteral("vorn-loopback"));
    w->showLoopbackWND();

    // The windows the search for the pedalboard shows, and the comments panel.
    introWND* connecting = introWND::shared(w);
    connecting->showOver(w);
    EXPECT_TRUE(connecting->grab().save(dir + QStringLiteral("/vorn-connecting.png")));
    introWND::closeShared();
    unoWND notice(w);
    EXPECT_TRUE(notice.grab().save(dir + QStringLiteral("/vorn-uno.png")));
    w->notesShowHide_Action();
    QApplication::processEvents(); // the window takes the wider content's size
    EXPECT_TRUE(w->grab().save(dir + QStringLiteral("/vorn-comments.png")));
}
