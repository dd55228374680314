/*
 * Turns list-file bytes into rows, and the three list folders into popup entries. parse decodes
 * the whole text once, cuts it into lines and passes each line to addEntry, which splits it at
 * commas and keeps only lines of two or more fields. The helpers keyed by Kind give a list's
 * headings, drag type and number range, and numberIn checks a dropped field against that range.
 * listFolders and chooseRow build the popup and pick its row.
 */
#include "editor/ReferenceList.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

namespace ReferenceList {

namespace {

QString decode(QByteArrayView text)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString decoded = utf8.decode(text);
    // One invalid sequence anywhere sends the whole text through Latin-1, so a file is never
    // decoded partly one way and partly the other.
    if (utf8.hasError())
        return QString::fromLatin1(text.data(), text.size());
    return decoded;
}

void addEntry(std::vector<Row>& rows, QStringView line)
{
    if (line.startsWith(u"//"))
        return;
    Row row;
    qsizetype start = 0;
    int field = 0;
    for (;;) {
        const qsizetype comma = line.indexOf(u',', start);
        const QStringView text = comma < 0 ? line.mid(start) : line.mid(start, comma - start);
        // Fields after the fourth are still counted, so the loop runs to the end of the line, but
        // they are not stored; "5,Lead,0,127,x" keeps four cells and a fieldCount of 4.
        if (field < kColumns)
            row.cells[static_cast<std::size_t>(field)] = text.toString();
        ++field;
        if (comma < 0)
            break;
        start = comma + 1;
    }
    // A line without a comma, an empty line included, has only one field and is dropped.
    if (field < 2)
        return;
    row.fieldCount = std::min(field, kColumns);
    rows.push_back(std::move(row));
}

} // namespace

std::vector<Row> parse(QByteArrayView text)
{
    const QString all = decode(text);
    std::vector<Row> rows;
    const QStringView view(all);
    qsizetype start = 0;
    while (start < view.size()) {
        qsizetype end = start;
        while (end < view.size() && view[end] != u'\n' && view[end] != u'\r')
            ++end;
        addEntry(rows, view.mid(start, end - start));
        // CR LF counts as one line end because the LF is skipped here, while CR CR or LF LF leaves
        // an empty line that addEntry drops.
        if (end < view.size() && view[end] == u'\r' && end + 1 < view.size() && view[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
    return rows;
}

QStringList headings(Kind kind)
{
    switch (kind) {
    case Kind::Program:
        return {QStringLiteral("PC"), QStringLiteral("Remark"), QStringLiteral(" "), QStringLiteral(" ")};
    case Kind::Note:
        return {QStringLiteral("Note"), QStringLiteral("Remark"), QStringLiteral(" "), QStringLiteral(" ")};
    case Kind::Control:
        break;
    }
    return {QStringLiteral("CC"), QStringLiteral("Remark"), QStringLiteral("Min"), QStringLiteral("Max")};
}

QString dragType(Kind kind)
{
    switch (kind) {
    case Kind::Program:
        return QStringLiteral("BWPC");
    case Kind::Note:
        return QStringLiteral("BWNT");
    case Kind::Control:
        break;
    }
    return QStringLiteral("BWCC");
}

int lowestNumber(Kind kind) { return kind == Kind::Program ? 1 : 0; }
int highestNumber(Kind kind) { return kind == Kind::Program ? 128 : 127; }

std::optional<int> numberIn(const QString& field, int lo, int hi)
{
    const QString digits = field.trimmed();
    // A limit of nine digits keeps value * 10 + digit inside int: 999999999 is the largest value
    // the loop can reach.
    if (digits.isEmpty() || digits.size() > 9)
        return std::nullopt;
    int value = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    if (value < lo || value > hi)
        return std::nullopt;
    return value;
}

QString shownName(const QString& fileName)
{
    const qsizetype dot = fileName.indexOf(u'.');
    return dot < 0 ? fileName : fileName.left(dot);
}

std::vector<Entry> listFolders(const QString& programFolder, const QString& controlFolder,
                               const QString& noteFolder)
{
    std::vector<Entry> entries;
    const std::array<std::pair<QString, Kind>, 3> folders{{
        {programFolder, Kind::Program},
        {controlFolder, Kind::Control},
        {noteFolder, Kind::Note},
    }};
    for (std::size_t f = 0; f < folders.size(); ++f) {
        const auto& [folder, kind] = folders[f];
        if (!folder.isEmpty()) {
            const QDir dir(folder);
            const QFileInfoList items = dir.entryInfoList(
                QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
            for (const QFileInfo& item : items) {
                const QString fileName = item.fileName();
                if (fileName.startsWith(u'.'))
                    continue;
                entries.push_back({shownName(fileName), item.filePath(), kind, false});
            }
        }
        // entries also holds the rows of the earlier folders, so after the control folder a
        // separator is added whenever the program folder gave rows, even if the control folder
        // gave none.
        if (f < 2 && !entries.empty())
            entries.push_back({QString(), QString(), kind, true});
    }
    return entries;
}

int chooseRow(const std::vector<Entry>& entries, const QString& savedName)
{
    // Row 0 is never a separator, because a separator is only added after other rows; the loop
    // does not stop at the first match, so a later match wins.
    int chosen = entries.empty() ? -1 : 0;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (!entries[i].separator && entries[i].name == savedName)
            chosen = static_cast<int>(i);
    return chosen;
}

} // namespace ReferenceList
