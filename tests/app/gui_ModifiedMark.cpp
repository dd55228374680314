// Unsaved changes show in the main window's title with Qt's "[*]" marker, whoever sets
// or clears the document-modified mark.

#include "app/GLOBAL_VARS.h"
#include "device/PresetRecord.h"
#include "tests/support/VornHarness.h"

#include <QComboBox>
#include <QWindow>
#include <gtest/gtest.h>

namespace {
// The title as the desktop shows it: Qt puts "*" for the marker while modified, nothing otherwise.
QString shownTitle(QWidget* w) { return w->windowHandle() ? w->windowHandle()->title() : QString(); }
} // namespace

TEST(ModifiedMark, TitleShowsUnsavedChangesWhoeverMarksThem)
{
    VornHarness h;
    auto* w = h.open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Vorn - Untitled[*]"));
    EXPECT_FALSE(w->isWindowModified());
    EXPECT_EQ(shownTitle(w), QStringLiteral("Vorn - Untitled"));

    struct Case {
        const char* what;
        std::function<void()> change;
        bool modified;
    };
    const std::vector<Case> cases = {
        {"a field setter of the preset memory", [] { PresetRecord::setValue(3, PresetRecord::CC1Value, 64); }, true},
        {"Receive clears it", [w, &h] {
             h.ui.boxAnswers.push_back(1); // "Don't Save" in the question about the changed presets
             w->butReceive_Action();
         }, false},
        {"a channel popup", [w] { w->fcbMIDIChannel[2]->setCurrentIndex(5); }, true},
        {"a save clears it", [] { GLOBAL_VARS::gSetWindowModified(nullptr, false); }, false},
        {"a report from another window", [] { GLOBAL_VARS::gSetWindowModified(nullptr, true); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(GLOBAL_VARS::gMadeChanges, c.modified);
        EXPECT_EQ(w->isWindowModified(), c.modified);
        EXPECT_TRUE(shownTitle(w).endsWith(QLatin1Char('*')) == c.modified) << shownTitle(w).toStdString();
    }
    // A window named after its file keeps the marker's place.
    w->setWindowTitle(QStringLiteral("Gig.fcb"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Gig.fcb[*]"));
    EXPECT_EQ(shownTitle(w), QStringLiteral("Gig.fcb*"));
    GLOBAL_VARS::gSetWindowModified(w, false);
    EXPECT_EQ(shownTitle(w), QStringLiteral("Gig.fcb"));
}
