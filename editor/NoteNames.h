#pragma once
// Note names and number display rules of the editor and the matrix.

#include <QString>
#include <QStringList>

namespace NoteNames {

// naming 0: note 0 is "C-2" (middle C "C3"); naming 1: note 0 is "C-1" (middle C "C4").
// Sharps only; octave 0 carries no number ("C", "C#", ...).
QString name(int note, int naming);
QStringList names(int naming);

// A stored value 0-127 as shown with a number base of 0 or 1.
inline QString shown(int value, int base) { return QString::number(value + base); }

} // namespace NoteNames
