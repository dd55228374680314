// Any bytes as a reference list file: every row has two to four fields, none holding a comma
// or a line break, and a row's text read again gives the same row.
#include "editor/ReferenceList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const ReferenceList::Row& row : ReferenceList::parse(bytes)) {
        if (row.fieldCount < 2 || row.fieldCount > ReferenceList::kColumns)
            __builtin_trap();
        QStringList fields;
        for (int c = 0; c < row.fieldCount; ++c) {
            const QString& field = row.cells[static_cast<std::size_t>(c)];
            if (field.contains(u',') || field.contains(u'\n') || field.contains(u'\r'))
                __builtin_trap();
            fields << field;
        }
        if (fields[0].startsWith(QLatin1String("//")))
            __builtin_trap();
        // Behind a byte-order mark, so a field that starts with U+FEFF keeps it.
        const auto again = ReferenceList::parse("\xEF\xBB\xBF" + fields.join(u',').toUtf8());
        if (again.size() != 1 || again[0] != row)
            __builtin_trap();
    }
    return 0;
}
