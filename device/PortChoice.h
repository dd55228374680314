#pragma once
// Which port of a list Vorn uses, kept by the row text of the port the user chose.
//
// A choice is the row text (model ":" name, with " #2" and so on for a second port of the same
// name) of a port chosen in the Preferences, saved by an earlier run, or taken as the default:
// the first port that is not ALSA's own "Midi Through". While the chosen port is missing it is
// kept, and no other port is sent to or listened to in its place. "Midi Through" taken only because it
// is the only port is no choice: the first interface that appears later takes its place, as it
// would have at a start.

#include <QString>
#include <QStringList>

class PortChoice {
public:
    struct Pick {
        int row = -1;         // the row to show: the chosen port, else the default; -1 with no rows
        bool present = false; // the row is the port to use (chosen, or taken as the default)
    };

    // The row text of the chosen port; empty when none is chosen (never a placeholder row).
    const QString& chosen() const { return m_chosen; }
    // Empty: no choice, the default is taken at the next pick. A port chosen counts as listed
    // until a pick finds it missing.
    void choose(const QString& rowText)
    {
        m_chosen = rowText;
        m_missing = false;
    }
    // The chosen port was not among the rows of the last pick.
    bool missing() const { return m_missing; }

    // Finds the chosen port among the rows (letter case aside); without a choice takes the
    // default, which becomes the choice unless it is "Midi Through".
    Pick pick(const QStringList& rows);

private:
    static bool isThrough(const QString& rowText);
    // The first row that is not "Midi Through"; 0 when there is none.
    static int defaultRow(const QStringList& rows);

    QString m_chosen;
    bool m_missing = false;
};
