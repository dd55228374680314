// mainWND's editor panel: filling it from the current preset and its value popups.

#include "app/DataFolders.h"
#include "app/GLOBAL_VARS.h"
#include "device/PresetRecord.h"
#include "editor/NoteNames.h"
#include "mainwindow/mainWND.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QTableWidget>

using namespace PresetRecord;

namespace {
// Refills a popup with 128 items and keeps its row; the bypass keeps handlers quiet meanwhile.
// A popup that already holds these items is left alone: at start the same list would
// otherwise be made again once the preferences are read. An empty popup starts on its first row.
void refill(mainWND* w, QComboBox* popup, const QStringList& items)
{
    if (popup->count() == items.size()) {
        bool same = true;
        for (int i = 0; same && i < items.size(); ++i)
            same = popup->itemText(i) == items.at(i);
        if (same)
            return;
    }
    const int row = popup->count() > 0 ? popup->currentIndex() : 0;
    w->masterBypass = true;
    popup->clear();
    popup->addItems(items);
    popup->setCurrentIndex(row < items.size() ? row : -1);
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

bool mainWND::hasCurrentPreset() const { return presetNumber >= 0 && presetNumber < GLOBAL_VARS::kPresetCount; }

void mainWND::showPresetData()
{
    masterBypass = true;
    const int p = presetNumber;
    if (!hasCurrentPreset()) {
        // No preset current (after bank up or down): nothing to show, and no row keeps the mark.
        clearPresetDisplayData();
        buildDefaultMatrixList(p, p, false);
        masterBypass = false;
        return;
    }
    const std::uint8_t* r = PresetRecord::record(p).data();
    auto on = [](std::uint8_t b) { return !(b & 0x80); };
    for (std::size_t i = 0; i < 5; ++i) {
        pcCB[i]->setChecked(on(r[i]));
        pcPU[i]->setCurrentIndex(r[i] & 0x7F);
    }
    // The pedals take their range without sending anything in simulation mode.
    auto setPedalLimit = [this](std::size_t pedal, bool maximum, int value) {
        const QSignalBlocker quiet(expressSlider[pedal]);
        if (maximum)
            expressSlider[pedal]->setMaximum(value);
        else
            expressSlider[pedal]->setMinimum(value);
    };
    for (std::size_t k = 0; k < 2; ++k) {
        const std::uint8_t controller = r[ccControllerByte(int(k))];
        const std::uint8_t value = r[ccValueByte(int(k))];
        ccCB[k]->setChecked(on(controller));
        ccPU[k]->setCurrentIndex(controller & 0x7F);
        relayCB[k]->setChecked(value & 0x80);
        latchArrow[k]->setVisible(k == 0 ? GLOBAL_VARS::gSw1Latch : GLOBAL_VARS::gSw2Latch);
        ccValueEF[k]->setText(QString::number(value & 0x7F));
    }
    for (std::size_t k = 0; k < 2; ++k) {
        const std::uint8_t controller = r[pedalControllerByte(int(k))];
        epCC[k]->setChecked(on(controller));
        epPU[k]->setCurrentIndex(controller & 0x7F);
        for (std::size_t m = 0; m < 2; ++m) {
            const int value = r[pedalLimitByte(int(k * 2 + m))];
            epValueEF[k * 2 + m]->setText(QString::number(value));
            setPedalLimit(k, m == 1, value);
        }
    }
    noteCCCB->setChecked(on(r[Note]));
    // The number popup follows the name popup.
    notePU->setCurrentIndex(r[Note] & 0x7F);
    buildDefaultMatrixList(p, p, false);
    masterBypass = false;
    if (!bypassNotesCellScroll && notesLB->rowCount() > p)
        showNoteCellSelected();
    // The floor board's pedal lamps follow the pedal boxes.
    FCBcanvas->update();
}

void mainWND::clearPresetDisplayData()
{
    auto untick = [](QCheckBox* box) {
        if (box->isChecked())
            box->setChecked(false);
    };
    auto toFirstRow = [](QComboBox* popup) {
        if (popup->currentIndex() != 0)
            popup->setCurrentIndex(0);
    };
    auto empty = [](QLineEdit* field) {
        if (!field->text().isEmpty())
            field->clear();
    };
    for (std::size_t i = 0; i < 5; ++i) {
        untick(pcCB[i]);
        toFirstRow(pcPU[i]);
    }
    for (std::size_t i = 0; i < 2; ++i) {
        untick(ccCB[i]);
        toFirstRow(ccPU[i]);
        empty(ccValueEF[i]);
        untick(relayCB[i]);
        untick(epCC[i]);
        toFirstRow(epPU[i]);
        empty(epValueEF[i]);
    }
    empty(epValueEF[2]);
    empty(epValueEF[3]);
    untick(noteCCCB);
    toFirstRow(notePU);
    // The value controls grey with their now unticked boxes, as for a preset with everything off.
    activateControls();
}

void mainWND::activateControls()
{
    // Fusion draws a disabled field from the palette's disabled group, so the colour is set
    // for every group: the grey must show exactly while the field is disabled.
    auto colourField = [](QLineEdit* field, bool enabled) {
        QPalette palette = field->palette();
        const QColor base = enabled ? QColor(0xFF, 0xFF, 0xFF) : QColor(0xB3, 0xB3, 0xB3);
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, QPalette::Base, base);
        field->setPalette(palette);
        field->setEnabled(enabled);
    };
    for (std::size_t i = 0; i < 5; ++i)
        pcPU[i]->setEnabled(pcCB[i]->isChecked());
    for (std::size_t i = 0; i < 2; ++i) {
        ccPU[i]->setEnabled(ccCB[i]->isChecked());
        epPU[i]->setEnabled(epCC[i]->isChecked());
        colourField(ccValueEF[i], ccPU[i]->isEnabled());
        colourField(epValueEF[i * 2], epPU[i]->isEnabled());
        colourField(epValueEF[i * 2 + 1], epPU[i]->isEnabled());
    }
    notePU->setEnabled(noteCCCB->isChecked());
    midiNumberPU->setEnabled(noteCCCB->isChecked());
}

void mainWND::buildRangePC(int i) { refill(this, pcPU[static_cast<std::size_t>(i)], numbers(GLOBAL_VARS::gPortNumberPC)); }
void mainWND::buildRangeCC(int i) { refill(this, ccPU[static_cast<std::size_t>(i)], numbers(GLOBAL_VARS::gPortNumberCC)); }
void mainWND::buildRangeEXP(int i) { refill(this, epPU[static_cast<std::size_t>(i)], numbers(GLOBAL_VARS::gPortNumberEXP)); }

void mainWND::buildRangeNotes()
{
    masterBypass = true;
    // The number popup keeps the note while the names are replaced: emptying and first
    // filling the name popup raise changes to rows -1 and 0 that must not reach it.
    const int row = midiNumberPU->currentIndex();
    {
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
