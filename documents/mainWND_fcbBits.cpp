// mainWND's FCB-Bits export and import: a run of presets, with a description and their
// comments, carried from one setup to another. The file is read and checked whole before
// the import dialog opens; nothing changes before "Import".

#include "app/DataFolders.h"
#include "app/GLOBAL_VARS.h"
#include "app/WindowHelpers.h"
#include "device/PresetRecord.h"
#include "documents/CommentsLink.h"
#include "documents/DocumentFiles.h"
#include "documents/FcbBits.h"
#include "documents/exportWND.h"
#include "documents/importWND.h"
#include "mainwindow/mainWND.h"
#include "platform/UserInteraction.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTableWidget>

#include <algorithm>

namespace {
std::array<std::uint8_t, 16> record(int preset)
{
    std::array<std::uint8_t, 16> r{};
    std::ranges::copy(PresetRecord::record(preset), r.begin());
    return r;
}
} // namespace

void mainWND::fcbBitExport()
{
    exportWND dialog(this);
    GLOBAL_VARS::gCenterAllWindow(&dialog, this, false);
    UI::instance().execDialog(&dialog);
    if (dialog.buttonPressed != QLatin1String("Save"))
        return;
    FcbBits::Bits bits;
    bits.description = dialog.commentEF->toPlainText();
    bits.withComments = dialog.CBsavenotes->isChecked();

    // What the window shows: the current preset on the floor board, the selected rows of the matrix.
    std::vector<int> presets;
    if (PagePanel1->currentIndex() == 0) {
        if (hasCurrentPreset())
            presets.push_back(presetNumber);
    } else {
        for (int row : selectedMatrixRows())
            presets.push_back(matrixRowPreset(row));
    }
    for (int p : presets) {
        bits.records.push_back(record(p));
        // Row 99 names the linked comments file: that is no comment of preset 99.
        bits.comments << (p == CommentsLink::kLinkPreset ? QString() : noteComment(p));
    }

    const QString path = DocumentFiles::askSaveFile(
        this, QStringLiteral("Export FCB-Bit"), DataFolders::folder(DataFolders::kDataFolder) + QStringLiteral("/FCB-Bit Data"),
        QStringLiteral("FCB-Bits (*.fpp)"), QStringLiteral("fpp"));
    if (path.isEmpty())
        return;
    DocumentFiles::writeFile(this, path, FcbBits::write(bits));
}

void mainWND::fcbBitImport()
{
    const bool anyFile = UI::instance().keyboardModifiers().testFlag(Qt::ShiftModifier);
    const QString path = UI::instance().openFileName(this, QStringLiteral("Select an Vorn Morvane File"),
                                                     DataFolders::folder(DataFolders::kDataFolder),
                                                     anyFile ? QStringLiteral("All files (*)")
                                                             : QStringLiteral("FCB-Bits (*.fpp)"));
    if (path.isEmpty())
        return;
    const auto bytes = DocumentFiles::readFile(this, path, FcbBits::kLargestFile);
    if (!bytes)
        return;
    QString why;
    const auto bits = FcbBits::read(*bytes, &why);
    if (!bits) {
        UI::message(this, QStringLiteral("\"%1\" is not an FCB-Bits file Vorn can import: %2.")
                              .arg(QFileInfo(path).fileName(), why));
        return;
    }
    // A file of no presets has nothing to place: no window with an Import that would do nothing.
    if (bits->records.empty()) {
        UI::message(this, QStringLiteral("\"%1\" holds no presets, so there is nothing to import.")
                              .arg(QFileInfo(path).fileName()));
        return;
    }

    importWND dialog(this, hasCurrentPreset() ? presetNumber : 0);
    GLOBAL_VARS::gCenterAllWindow(&dialog, this, false);
    dialog.showBits(*bits);
    UI::instance().execDialog(&dialog);
    const int start = dialog.startPoint();
    const int entries = int(bits->records.size());
    if (dialog.buttonPressed != QLatin1String("Import") || start < 0 || start + entries > GLOBAL_VARS::kPresetCount)
        return;

    notesSavePending();
    for (int k = 0; k < entries; ++k) {
        const auto& r = bits->records[std::size_t(k)];
        std::copy(r.begin(), r.end(), GLOBAL_VARS::gFCB.begin() + (start + k) * GLOBAL_VARS::kRecordSize);
        // Row 99's cell names the linked comments file; an imported comment never replaces it.
        if (bits->withComments && start + k != CommentsLink::kLinkPreset)
            setNoteComment(start + k, bits->comments.value(k));
    }
    buildDefaultMatrixList(0, 99, true);
    if (hasCurrentPreset())
        showPresetData();
    GLOBAL_VARS::gSetWindowModified(this, true);
    // Imported comments are kept like typed ones, so quitting does not lose them.
    if (bits->withComments)
        notesSaveLB();
}
