/*
 * Picks the row of a port list to use: the remembered choice matched regardless of letter case,
 * else the first row that does not contain "Midi Through". It also records whether the choice was
 * missing.
 */
#include "device/PortChoice.h"

bool PortChoice::isThrough(const QString& rowText)
{
    return rowText.contains(QStringLiteral("Midi Through"), Qt::CaseInsensitive);
}

int PortChoice::defaultRow(const QStringList& rows)
{
    for (int row = 0; row < rows.size(); ++row)
        if (!isThrough(rows[row]))
            return row;
    return 0;
}

PortChoice::Pick PortChoice::pick(const QStringList& rows)
{
    m_missing = false;
    if (!m_chosen.isEmpty()) {
        for (int row = 0; row < rows.size(); ++row)
            if (rows[row].compare(m_chosen, Qt::CaseInsensitive) == 0)
                return {row, true};
        m_missing = true;
        // The default row is only shown: present stays false and the choice is kept, so no other
        // port is used in its place.
        return {rows.isEmpty() ? -1 : defaultRow(rows), false};
    }
    if (rows.isEmpty())
        return {};
    const int row = defaultRow(rows);
    // A "Midi Through" row taken only because no other row exists is not remembered, so a later
    // pick can still take a real port.
    if (!isThrough(rows[row]))
        m_chosen = rows[row];
    return {row, true};
}
