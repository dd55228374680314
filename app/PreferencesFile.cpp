/*
 * Turns a Preferences value into the bytes of the preferences file and back, and reads and writes
 * that file. encodePreferences appends each field in file order through the put helpers.
 * decodePreferences walks the same order with a FieldReader, then repairs the marker-dependent
 * bases, the device number and out-of-range values. The encoder and decoder must list the fields
 * in the same order, or every later field is read from the wrong bytes.
 */
#include "app/PreferencesFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "app/WholeFile.h"
#include <QStandardPaths>

namespace {

// The length byte can hold at most 255, so longer text must be cut before it is written.
constexpr int kMaxStringBytes = 255;

void putString(QByteArray& out, const QString& text)
{
    QByteArray bytes = text.toUtf8();
    if (bytes.size() > kMaxStringBytes) {
        // Step back over continuation bytes so the first byte left out starts a character.
        qsizetype cut = kMaxStringBytes;
        // Example: a two-byte character whose lead byte is at index 254 puts a continuation byte
        // at 255. The cut steps back to 254, so 254 bytes are kept and the whole character is left
        // out.
        while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80)
            --cut;
        bytes.truncate(cut);
    }
    out.append(static_cast<char>(bytes.size()));
    out.append(bytes);
}

void putInt16(QByteArray& out, int value)
{
    // The cast keeps only the low 16 bits, so 70000 is written as 4464; the high byte goes first.
    const auto v = static_cast<quint16>(value);
    out.append(static_cast<char>(v >> 8));
    out.append(static_cast<char>(v & 0xFF));
}

void putBool(QByteArray& out, bool value)
{
    out.append(value ? '\x01' : '\x00');
}

// Each read either takes a whole field or leaves its target alone and reports the end.
class FieldReader {
public:
    explicit FieldReader(const QByteArray& bytes) : m_bytes(bytes) {}

    bool string(QString& target)
    {
        if (remaining() < 1)
            return false;
        const int n = byteAt(m_pos);
        // n comes from an unsigned byte (0-255), so a length byte of 200 needs 201 bytes left.
        if (remaining() < 1 + n)
            return false;
        target = QString::fromUtf8(m_bytes.constData() + m_pos + 1, n);
        m_pos += 1 + n;
        return true;
    }

    bool int16(int& target)
    {
        if (remaining() < 2)
            return false;
        // The bytes are joined big-endian and read as signed, so FF FF gives -1 and 01 00 gives
        // 256.
        target = static_cast<qint16>(static_cast<quint16>(byteAt(m_pos) << 8 | byteAt(m_pos + 1)));
        m_pos += 2;
        return true;
    }

    bool boolean(bool& target)
    {
        if (remaining() < 1)
            return false;
        target = byteAt(m_pos) != 0;
        m_pos += 1;
        return true;
    }

private:
    qsizetype remaining() const { return m_bytes.size() - m_pos; }
    int byteAt(qsizetype i) const { return static_cast<unsigned char>(m_bytes[i]); }

    const QByteArray& m_bytes;
    qsizetype m_pos = 0;
};

bool isDeviceNumberText(const QString& text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    // Only the row texts of the device-number list: "1" to "16", nothing like "01" or "+1".
    return ok && n >= 1 && n <= 16 && text == QString::number(n);
}

void keepInRange(int& value, int low, int high, int startValue)
{
    if (value < low || value > high)
        value = startValue;
}

} // namespace

QByteArray encodePreferences(const Preferences& p)
{
    QByteArray out;
    out.reserve(kPreferencesMaxSize);
    putString(out, p.midiIn);
    putString(out, p.midiOut);
    putString(out, p.deviceNumber);
    putInt16(out, p.windowLeft);
    putInt16(out, p.windowTop);
    putString(out, p.referenceList);
    putBool(out, p.autoUpdateCheck);
    putInt16(out, p.formatMarker);
    putInt16(out, p.ccBase);
    putInt16(out, p.expBase);
    putInt16(out, p.pcBase);
    putBool(out, p.slowSend);
    putInt16(out, p.noteNaming);
    putInt16(out, p.sendStyle);
    putInt16(out, p.miniLeft);
    putInt16(out, p.miniTop);
    return out;
}

Preferences decodePreferences(const QByteArray& bytes)
{
    // start holds the default values that repaired fields fall back to; p begins equal to it, so
    // unread fields keep those defaults.
    const Preferences start;
    Preferences p;
    FieldReader r(bytes);
    // && stops at the first field the bytes do not hold whole.
    const bool deviceNumberRead = r.string(p.midiIn) && r.string(p.midiOut) && r.string(p.deviceNumber);
    if (deviceNumberRead)
        (void)(r.int16(p.windowLeft) && r.int16(p.windowTop) && r.string(p.referenceList)
               && r.boolean(p.autoUpdateCheck) && r.int16(p.formatMarker) && r.int16(p.ccBase)
               && r.int16(p.expBase) && r.int16(p.pcBase) && r.boolean(p.slowSend)
               && r.int16(p.noteNaming) && r.int16(p.sendStyle) && r.int16(p.miniLeft) && r.int16(p.miniTop));

    // A marker that was not read stays 60, so the bases are left as they are. A read marker of 50
    // resets them even though they were read.
    if (p.formatMarker < kPreferencesFormatMarker) {
        p.ccBase = start.ccBase;
        p.expBase = start.expBase;
        p.pcBase = start.pcBase;
    }
    // An unread device number stays empty, so the first row of the list is chosen as with no file.
    if (deviceNumberRead && !isDeviceNumberText(p.deviceNumber))
        p.deviceNumber = QStringLiteral("1");
    keepInRange(p.ccBase, 0, 1, start.ccBase);
    keepInRange(p.expBase, 0, 1, start.expBase);
    keepInRange(p.pcBase, 0, 1, start.pcBase);
    keepInRange(p.noteNaming, 0, 1, start.noteNaming);
    keepInRange(p.sendStyle, 0, 3, start.sendStyle);
    return p;
}

Preferences readPreferences(const QString& path, QString* why)
{
    // A missing file gives the defaults and leaves *why untouched; only a file that exists but
    // cannot be read reports a reason.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return {};
    // Nothing past the longest possible file is ever needed.
    const std::optional<QByteArray> bytes = WholeFile::readFirst(path, kPreferencesMaxSize, why);
    return bytes ? decodePreferences(*bytes) : Preferences{};
}

bool writePreferences(const QString& path, const Preferences& prefs, QString* error)
{
    auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("The system names no configuration folder."));
    // A fresh account may not have its configuration folder yet.
    const QString folder = QFileInfo(path).absolutePath();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("The folder ") + folder + QStringLiteral(" could not be created."));
    const QString reason = WholeFile::write(path, encodePreferences(prefs));
    // An empty reason means success; otherwise fail stores the reason in *error and the result is
    // false.
    return reason.isEmpty() || fail(reason);
}

QString preferencesPath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (folder.isEmpty())
        return {};
    // An empty result makes writePreferences refuse with its no-folder message.
    return folder + QStringLiteral("/Vorn Preferences");
}
