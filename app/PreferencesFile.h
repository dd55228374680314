#pragma once
// The preferences file "Vorn Preferences": the user's settings carried from one run to the next.
// One small binary file of positional fields, no header, no length and no checksum:
//   string  one length byte n (0-255), then n bytes of UTF-8 text
//   int16   two bytes, big-endian, signed (the value in memory is an int; the file keeps its low 16 bits)
//   boolean one byte, 1 true, 0 false
// Plain logic: nothing here touches GLOBAL_VARS or a window; the main window applies the values.

#include <QByteArray>
#include <QString>

// Written into every file; a file with a lower marker comes from an older release,
// whose number bases are not taken over.
constexpr int kPreferencesFormatMarker = 60;

// Every field of the file, in file order, with the value a setting has when there is no file.
// Where each field comes from and goes to (written from -> read into):
struct Preferences {
    QString midiIn;                // 1  mainWND.midiInPortPU selected row text -> GLOBAL_VARS.gMidiIN
    QString midiOut;               // 2  mainWND.midiOutPortPU selected row text -> GLOBAL_VARS.gMidiOUT
    QString deviceNumber;          // 3  mainWND.midiCHPU selected row text "1"-"16" -> GLOBAL_VARS.gMidiPortChannel
    int windowLeft = 0;            // 4  GLOBAL_VARS.gWinPLeft (int16)
    int windowTop = 0;             // 5  GLOBAL_VARS.gWinPTop (int16)
    QString referenceList;         // 6  GLOBAL_VARS.gDefaultRefFile
    bool autoUpdateCheck = false;  // 7  mainWND.autoUPDCB ticked
    int formatMarker = kPreferencesFormatMarker; // 8 the file format's marker; on reading only tested (int16)
    int ccBase = 0;                // 9  GLOBAL_VARS.gPortNumberCC (int16)
    int expBase = 0;               // 10 GLOBAL_VARS.gPortNumberEXP (int16)
    int pcBase = 1;                // 11 GLOBAL_VARS.gPortNumberPC (int16)
    bool slowSend = false;         // 12 GLOBAL_VARS.gSendSYSEXSlow
    int noteNaming = 0;            // 13 GLOBAL_VARS.gMIDINoteRange (int16)
    int sendStyle = 0;             // 14 GLOBAL_VARS.gSYSEXSendStyle (int16): 0 Fast, 1 Block-L, 2 Single, 3 Block-S
    int miniLeft = 0;              // 15 mainWND.butWNDLeft (int16): the mini window's place, 0 none yet
    int miniTop = 0;               // 16 mainWND.butWNDTop (int16)

    bool operator==(const Preferences&) const = default;
};

// Longest file: four strings of 255 bytes plus the fixed fields.
constexpr int kPreferencesMaxSize = 4 * 256 + 22;

// The bytes of the file. A string longer than 255 bytes in UTF-8 is cut at the last
// character boundary that fits, never inside a multi-byte character. Values are written as given.
QByteArray encodePreferences(const Preferences& prefs);

// Reads fields in order until the bytes end; a field cut short and every field after it keep
// their start values, and bytes after the last field are ignored. Then:
// - a format marker below 60 puts the three number bases back to their start values;
// - a value outside its range is replaced: send style outside 0-3 by 0, a number base outside 0-1
//   by its start value, note naming outside 0-1 by 0, a device number other than "1"-"16" by "1".
Preferences decodePreferences(const QByteArray& bytes);

// The file's contents decoded; start values when there is no file or it cannot be read. A file
// that is there but cannot be read (a folder, a named pipe, a device or a file Vorn may not read)
// puts the reason in *why; no file at all is a first start and says nothing.
Preferences readPreferences(const QString& path, QString* why = nullptr);

// Replaces the file as a whole (QSaveFile), creating its folder when missing.
// false when the file could not be written; an earlier file is then left as it was.
// *error, when given, receives the system's reason for a failure.
bool writePreferences(const QString& path, const Preferences& prefs, QString* error = nullptr);

// "Vorn Preferences" in the user's configuration folder; empty when the system names none.
QString preferencesPath();
