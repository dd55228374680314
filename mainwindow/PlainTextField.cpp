/*
 * Filters paste and drop sources through bringsText before handing them to QPlainTextEdit's own
 * checks and insertion.
 */
#include "mainwindow/PlainTextField.h"

#include <QMimeData>

namespace {
bool bringsText(const QMimeData* source) { return source != nullptr && source->hasText(); }
} // namespace

PlainTextField::PlainTextField(QWidget* parent)
    : QPlainTextEdit(parent)
{
}

bool PlainTextField::canInsertFromMimeData(const QMimeData* source) const
{
    // Text alone is not enough; the base class must also accept the source.
    return bringsText(source) && QPlainTextEdit::canInsertFromMimeData(source);
}

void PlainTextField::insertFromMimeData(const QMimeData* source)
{
    if (bringsText(source))
        QPlainTextEdit::insertFromMimeData(source);
}
