// mainWND's preset matrix: rows built from the preset memory.

#include "app/GLOBAL_VARS.h"
#include "mainwindow/mainWND.h"

#include <QComboBox>
#include <QTableWidget>

namespace {
constexpr QChar kMark(0x2022);

QString presetLabel(int preset)
{
    return QStringLiteral("%1-%2").arg(preset / 10, 2, 10, QLatin1Char('0')).arg(preset % 10 + 1);
}

void setCell(QTableWidget* list, int row, int column, const QString& text, std::optional<bool> tag = {})
{
    QTableWidgetItem* item = list->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        list->setItem(row, column, item);
    }
    item->setText(text);
    if (tag)
        item->setData(Qt::UserRole, *tag);
}
} // namespace

void mainWND::buildDefaultMatrixList(int first, int last, bool rebuild)
{
    first = std::max(first, 0);
    last = std::min(last, GLOBAL_VARS::kPresetCount - 1);
    if (rebuild) {
        matrixLB->clearContents();
        matrixLB->setRowCount(GLOBAL_VARS::kPresetCount);
        for (int p = 0; p < GLOBAL_VARS::kPresetCount; ++p) {
            setCell(matrixLB, p, 0, presetLabel(p));
            matrixLB->item(p, 0)->setData(Qt::UserRole, p);
        }
        matrixLB->scrollToTop();
    }
    if (!rebuild && first == last) {
        // The current row carries the mark.
        for (int p = 0; p < matrixLB->rowCount(); ++p)
            if (QTableWidgetItem* label = matrixLB->item(p, 0))
                label->setText((p == first ? QString(kMark) : QString()) + presetLabel(label->data(Qt::UserRole).toInt()));
        matrixLB->selectRow(first);
    }
    for (int row = first; row <= last && row < matrixLB->rowCount(); ++row) {
        const int p = matrixLB->item(row, 0) ? matrixLB->item(row, 0)->data(Qt::UserRole).toInt() : row;
        const std::uint8_t* r = GLOBAL_VARS::gFCB.data() + p * GLOBAL_VARS::kRecordSize;
        auto on = [](std::uint8_t b) { return !(b & 0x80); };
        auto low = [](std::uint8_t b) { return int(b & 0x7F); };
        for (int i = 0; i < 5; ++i)
            setCell(matrixLB, row, 1 + i, QString::number(low(r[i]) + GLOBAL_VARS::gPortNumberPC), on(r[i]));
        for (int k = 0; k < 2; ++k) {
            const int column = 6 + k * 3;
            const std::uint8_t ctrl = r[PresetRecord::ccControllerByte(k)];
            const std::uint8_t value = r[PresetRecord::ccValueByte(k)];
            setCell(matrixLB, row, column, QString::number(low(ctrl) + GLOBAL_VARS::gPortNumberCC), on(ctrl));
            setCell(matrixLB, row, column + 1, QString::number(low(value)));
            setCell(matrixLB, row, column + 2, QString(), bool(value & 0x80));
        }
        for (int k = 0; k < 2; ++k) {
            const int column = 12 + k * 3;
            const std::uint8_t ctrl = r[PresetRecord::pedalControllerByte(k)];
            setCell(matrixLB, row, column, QString::number(low(ctrl) + GLOBAL_VARS::gPortNumberEXP), on(ctrl));
            setCell(matrixLB, row, column + 1, QString::number(r[PresetRecord::pedalLimitByte(k * 2)]));
            setCell(matrixLB, row, column + 2, QString::number(r[PresetRecord::pedalLimitByte(k * 2 + 1)]));
        }
        const int note = low(r[PresetRecord::Note]);
        QString noteText;
        switch (useNoteType) {
        case 0: noteText = notePU->itemText(note); break;
        case 1: noteText = midiNumberPU->itemText(note); break;
        case 2: noteText = QStringLiteral("%1").arg(note, 2, 16, QLatin1Char('0')).toUpper(); break;
        default: noteText = matrixLB->item(row, 18) ? matrixLB->item(row, 18)->text() : QString();
        }
        setCell(matrixLB, row, 18, noteText, on(r[PresetRecord::Note]));
    }
}
