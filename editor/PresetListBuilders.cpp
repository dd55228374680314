/*
 * Reads V-AMP SysEx dumps and PODxt bundles into raw name bytes, and turns those bytes into text
 * lists. The readers only check bounds and slice. Only the list writers and namesAnything pass
 * names through nameText, so a name stays as read until a list is made from it.
 */
#include "editor/PresetListBuilders.h"

#include <algorithm>

namespace PresetListBuilders {

namespace {
constexpr qsizetype kHeader = 9;
constexpr qsizetype kNameLength = 16;
constexpr QByteArrayView kPodxtMarker("L6PAPINF");
constexpr qsizetype kPodxtNameOffset = 21;

std::uint8_t byteAt(QByteArrayView data, qsizetype i) { return static_cast<std::uint8_t>(data[i]); }
} // namespace

VampKind vampKind(QByteArrayView data)
{
    return data.size() > 5 && byteAt(data, 5) == 0x13 ? VampKind::BassVAmp : VampKind::VAmp;
}

std::optional<std::vector<QByteArray>> readVampNames(QByteArrayView data, VampKind kind)
{
    if (data.size() < kHeader)
        return std::nullopt;
    const qsizetype count = byteAt(data, 7);
    const qsizetype length = byteAt(data, 8);
    const qsizetype offset = kind == VampKind::BassVAmp ? 40 : 32;
    // The whole announced block of records must fit before any name is read; for example, a count
    // of 3 and a length of 64 need 9 + 192 = 201 bytes.
    if (kHeader + count * length > data.size())
        return std::nullopt;
    std::vector<QByteArray> names;
    const qsizetype taken = std::min<qsizetype>(count, kVampPrograms);
    for (qsizetype k = 0; k < taken; ++k) {
        // This position is checked on its own because the name offset is not limited by the record
        // length; for a V-AMP record k = 1 of length 64, the name covers bytes 105 to 120.
        const qsizetype at = kHeader + k * length + offset;
        if (at + kNameLength > data.size())
            return std::nullopt;
        names.push_back(data.sliced(at, kNameLength).toByteArray());
    }
    return names;
}

QByteArray vampList(const std::vector<QByteArray>& names)
{
    QByteArray list;
    for (int n = 1; n <= kVampPrograms; ++n) {
        list += QByteArray::number(n) + ',';
        if (static_cast<std::size_t>(n) <= names.size())
            list += nameText(names[static_cast<std::size_t>(n - 1)]);
        list += '\n';
    }
    return list;
}

std::vector<QByteArray> readPodxtNames(QByteArrayView data)
{
    std::vector<QByteArray> names;
    qsizetype from = 0;
    for (;;) {
        const qsizetype marker = data.indexOf(kPodxtMarker, from);
        if (marker < 0)
            break;
        QByteArray name;
        qsizetype at = marker + kPodxtNameOffset;
        while (at < data.size() && data[at] != '\0') {
            name += data[at];
            at += 2;
        }
        // A name that runs off the end of the data is cut short: not taken.
        if (at >= data.size())
            break;
        names.push_back(name);
        // The next search starts at the name's zero byte, so the search does not look again at the
        // marker and name just read.
        from = at;
    }
    return names;
}

QByteArray podxtList(const std::vector<QByteArray>& names)
{
    QByteArray list("//Line 6 PODxt Preset File List\n//Created by Vorn\n");
    for (std::size_t j = 0; j < names.size(); ++j)
        list += QByteArray::number(static_cast<qulonglong>(j + 1)) + ',' + nameText(names[j]) + ',' +
                calcPODPresetFromNumber(static_cast<int>(j)).toLatin1() + '\n';
    return list;
}

QString calcPODPresetFromNumber(int n)
{
    if (n < 0)
        return {};
    // Four channels per bank: n = 5 gives bank 5 / 4 + 1 = 2 and letter 'A' + 1, so "2B".
    return QString::number(n / 4 + 1) + QChar(char16_t(u'A' + n % 4));
}

QByteArray nameText(QByteArrayView name)
{
    // Latin-1 turns each byte into the character with the same code, so no byte is lost; toUtf8
    // later writes each character from 80 to FF as two bytes.
    QString text = QString::fromLatin1(name.data(), name.size());
    // Control bytes would reach the list file as they are (a NUL, a bell, an escape) or split
    // its line, and a comma would start a further column: each shows as a blank, and the padding
    // of a real name stays as it is.
    for (QChar& c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == QLatin1Char(','))
            c = QLatin1Char(' ');
    }
    // A name made only of control bytes, commas or blanks is all blanks by this point, and so it
    // counts as no name.
    if (text.trimmed().isEmpty())
        return {};
    return text.toUtf8();
}

bool namesAnything(const std::vector<QByteArray>& names)
{
    return std::any_of(names.begin(), names.end(), [](const QByteArray& name) { return !nameText(name).isEmpty(); });
}

} // namespace PresetListBuilders
