/*
 * Builds each note name from a table of twelve sharps-only letters and an octave number whose
 * offset depends on the naming; names lists all 128 in note order.
 */
#include "editor/NoteNames.h"

namespace NoteNames {

QString name(int note, int naming)
{
    static const char* const letters[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    // Example: note 60 is in octave 5 - 2 = 3 under naming 0 ("C3") and 5 - 1 = 4 under naming 1
    // ("C4").
    const int octave = note / 12 - (naming == 0 ? 2 : 1);
    QString text = QString::fromLatin1(letters[note % 12]);
    if (octave != 0)
        text += QString::number(octave);
    return text;
}

QStringList names(int naming)
{
    QStringList list;
    list.reserve(128);
    for (int n = 0; n < 128; ++n)
        list << name(n, naming);
    return list;
}

} // namespace NoteNames
