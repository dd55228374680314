// Pictures of the main window as a user sees it after a dump came in: run by hand with
//   QT_QPA_PLATFORM=offscreen build/bin/vorn_gui_tests --gtest_also_run_disabled_tests --gtest_filter='*Screenshot*'
// and look at them; VORN_SCREENSHOT_DIR chooses the folder (default /tmp).

#include "tests/support/VornHarness.h"

#include "app/prefsWND.h"

#include <QCheckBox>
#include <QComboBox>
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
    h.ui.dialogAnswers.push_back([&](QDialog* d) {
        EXPECT_TRUE(d->grab().save(dir + QStringLiteral("/vorn-value.png")));
        return 0;
    });
    w->handleMatrixValue();
    h.ui.dialogAnswers.push_back([&](QDialog* d) {
        EXPECT_TRUE(d->grab().save(dir + QStringLiteral("/vorn-notes.png")));
        return 0;
    });
    w->handleNoteSeq();
    h.ui.dialogAnswers.push_back([&](QDialog* d) {
        EXPECT_TRUE(d->grab().save(dir + QStringLiteral("/vorn-preferences.png")));
        return 0;
    });
    w->handlePrefsWND();
    h.ui.dialogAnswers.push_back([&](QDialog* d) {
        EXPECT_TRUE(d->grab().save(dir + QStringLiteral("/vorn-about.png")));
        return 0;
    });
    w->_FileAboutVorn_Action();
}
