// mainWND's editor panel: filling it from the current preset, its value popups and the
// reference-list popup.

#include "app/DataFolders.h"
#include "app/GLOBAL_VARS.h"
#include "editor/NoteNames.h"
#include "mainwindow/mainWND.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTableWidget>

using namespace PresetRecord;

namespace {
// Refills a popup with 128 items and keeps its row; the bypass keeps handlers quiet meanwhile.
void refill(mainWND* w, QComboBox* popup, const QStringList& items)
{
    const int row = popup->currentIndex();
    w->masterBypass = true;
    popup->clear();
    popup->addItems(items);
    popup->setCurrentIndex(row >= 0 && row < items.size() ? row : 0);
    w->masterBypass = false;
}

QStringList numbers(int base)
{
    QStringList items;
    for (int v = 0; v < 128; ++v)
        items << NoteNames::shown(v, base);
    return items;
}
} // namespace

void mainWND::showPresetData()
{
    latchArrow[0]->setVisible(GLOBAL_VARS::gSw1Latch);
    latchArrow[1]->setVisible(GLOBAL_VARS::gSw2Latch);
    if (presetNumber < 0 || presetNumber >= GLOBAL_VARS::kPresetCount)
        return;
    const std::uint8_t* r = GLOBAL_VARS::gFCB.data() + presetNumber * GLOBAL_VARS::kRecordSize;
    masterBypass = true;
    for (std::size_t i = 0; i < 5; ++i) {
        pcCB[i]->setChecked(!(r[i] & 0x80));
        pcPU[i]->setCurrentIndex(r[i] & 0x7F);
    }
    for (std::size_t k = 0; k < 2; ++k) {
        const int ctrl = r[ccControllerByte(static_cast<int>(k))];
        const int value = r[ccValueByte(static_cast<int>(k))];
        ccCB[k]->setChecked(!(ctrl & 0x80));
        ccPU[k]->setCurrentIndex(ctrl & 0x7F);
        ccValueEF[k]->setText(QString::number(value & 0x7F));
        relayCB[k]->setChecked(value & 0x80);
        const int pedal = r[pedalControllerByte(static_cast<int>(k))];
        epCC[k]->setChecked(!(pedal & 0x80));
        epPU[k]->setCurrentIndex(pedal & 0x7F);
        epValueEF[k * 2]->setText(QString::number(r[pedalLimitByte(static_cast<int>(k * 2))]));
        epValueEF[k * 2 + 1]->setText(QString::number(r[pedalLimitByte(static_cast<int>(k * 2 + 1))]));
    }
    noteCCCB->setChecked(!(r[Note] & 0x80));
    midiNumberPU->setCurrentIndex(r[Note] & 0x7F);
    notePU->setCurrentIndex(r[Note] & 0x7F);
    masterBypass = false;
    buildDefaultMatrixList(presetNumber, presetNumber, false);
    notesLB->setCurrentCell(presetNumber, notesLB->currentColumn() < 0 ? 0 : notesLB->currentColumn());
    FCBcanvas->update();
}

void mainWND::clearPresetDisplayData()
{
    for (QCheckBox* box : pcCB)
        box->setChecked(false);
    for (QCheckBox* box : ccCB)
        box->setChecked(false);
    for (QCheckBox* box : relayCB)
        box->setChecked(false);
    for (QCheckBox* box : epCC)
        box->setChecked(false);
    auto toFirstRow = [](auto& popups) {
        for (QComboBox* popup : popups)
            if (popup->currentIndex() != 0)
                popup->setCurrentIndex(0);
    };
    toFirstRow(pcPU);
    toFirstRow(ccPU);
    toFirstRow(epPU);
    for (QLineEdit* field : ccValueEF)
        field->clear();
}

void mainWND::buildRangePC(int i) { refill(this, pcPU[static_cast<std::size_t>(i)], numbers(GLOBAL_VARS::gPortNumberPC)); }
void mainWND::buildRangeCC(int i) { refill(this, ccPU[static_cast<std::size_t>(i)], numbers(GLOBAL_VARS::gPortNumberCC)); }
void mainWND::buildRangeEXP(int i) { refill(this, epPU[static_cast<std::size_t>(i)], numbers(GLOBAL_VARS::gPortNumberEXP)); }

void mainWND::buildRangeNotes()
{
    masterBypass = true;
    const int row = midiNumberPU->currentIndex();
    {
        // The note-number popup holds the note's row while the names are replaced.
        const QSignalBlocker keepNumber(notePU);
        notePU->clear();
        notePU->addItems(NoteNames::names(GLOBAL_VARS::gMIDINoteRange));
    }
    notePU->setCurrentIndex(row >= 0 ? row : 0);
    masterBypass = false;
}

void mainWND::buildPOPS()
{
    for (int i = 0; i < 5; ++i) {
        buildRangePC(i);
        if (i < 2) {
            buildRangeCC(i);
            buildRangeEXP(i);
        }
    }
    buildRangeNotes();
}

void mainWND::buildMIDINoteTable()
{
    GLOBAL_VARS::gMIDInotes.fill(QString());
    for (int i = 0; i < notePU->count() && i < 128; ++i)
        GLOBAL_VARS::gMIDInotes[static_cast<std::size_t>(i)] = notePU->itemText(i);
}

void mainWND::buildRefFilePU()
{
    masterBypass = true;
    refFilePU->clear();
    for (const char* group :
         {DataFolders::kPresetReference, DataFolders::kControlReference, DataFolders::kControlSurfaceReference}) {
        const QDir dir(DataFolders::folder(group));
        const QStringList names = dir.entryList(QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
        if (names.isEmpty())
            continue;
        if (refFilePU->count() > 0)
            refFilePU->insertSeparator(refFilePU->count());
        for (const QString& name : names)
            refFilePU->addItem(name, dir.filePath(name));
    }
    const int saved = refFilePU->findText(GLOBAL_VARS::gDefaultRefFile);
    refFilePU->setCurrentIndex(saved >= 0 ? saved : (refFilePU->count() > 0 ? 0 : -1));
    masterBypass = false;
}

void mainWND::handleRefFileChange()
{
    referenceLB->setRowCount(0);
    const QString path = refFilePU->currentData().toString();
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    // One row per line "number, remark[, min, max]"; lines beginning "//" are comments.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1String("//")))
            continue;
        const QStringList fields = line.split(QLatin1Char(','));
        const int row = referenceLB->rowCount();
        referenceLB->insertRow(row);
        for (int c = 0; c < fields.size() && c < referenceLB->columnCount(); ++c)
            referenceLB->setItem(row, c, new QTableWidgetItem(fields[c].trimmed()));
    }
}

void mainWND::refFilePU_Change()
{
    if (masterBypass)
        return;
    handleRefFileChange();
}
