#pragma once
// A cell of a table the test reads or writes. A missing cell fails the test and a blank
// stand-in is handed back, so the test goes on to report the rest instead of crashing.

#include <QTableWidget>
#include <gtest/gtest.h>

inline QTableWidgetItem* cellAt(const QTableWidget* table, int row, int column)
{
    if (QTableWidgetItem* item = table->item(row, column))
        return item;
    ADD_FAILURE() << "no cell at row " << row << ", column " << column << " of " << table->objectName().toStdString();
    static QTableWidgetItem standIn;
    standIn = QTableWidgetItem();
    return &standIn;
}
