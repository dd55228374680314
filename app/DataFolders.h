#pragma once
// The user's data-folder tree and the built-in reference lists that seed it.
//
// The tree lies in the user's application-data folder (QStandardPaths::GenericDataLocation):
// "Vorn" with "Control Surface Reference", "Control Reference", "Preset Reference",
// "Data Folder" and "Comments". At every start the missing folders are made and each built-in
// list is written into its folder where no item of its name exists; nothing present is touched.
// Folders and files are created with the permissions the user's umask gives; existing ones
// keep theirs. Plain logic (Qt Core), event-loop thread only.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>

namespace DataFolders {

inline constexpr const char* kVorn = "Vorn";
inline constexpr const char* kControlSurfaceReference = "Control Surface Reference";
inline constexpr const char* kControlReference = "Control Reference";
inline constexpr const char* kPresetReference = "Preset Reference";
inline constexpr const char* kDataFolder = "Data Folder";
inline constexpr const char* kComments = "Comments";

// One built-in list: its file in the Resources folder, and where and under which name it is seeded.
struct BuiltInList {
    const char* resourceFile;
    const char* folder;
    const char* fileName;
};

// The eight lists, in the order they are seeded.
inline constexpr std::array<BuiltInList, 8> kBuiltInLists{{
    {"Mackie Control.txt", kControlSurfaceReference, "Mackie Control"},
    {"LIVE Control - Mackie.txt", kControlSurfaceReference, "LIVE Control - Mackie"},
    {"Behringer BASS V-AMP", kControlReference, "Behringer BASS V-AMP"},
    {"Behringer V-AMP", kControlReference, "Behringer V-AMP"},
    {"Line6 PODxt Revision 1", kControlReference, "Line 6 PODxt"},
    {"EHX2880 Control Changes", kControlReference, "EHX2880 Control Changes"},
    {"Digitech Whammy Presets", kPresetReference, "Digitech Whammy Presets"},
    {"EHX2880 Program Change", kPresetReference, "EHX2880 Program Change"},
}};

// The built-in list texts, byte for byte as the Resources folder holds them. Each is read at its
// first call and kept for the run; a missing folder or file gives an empty text, also later.
QByteArray MackieControl();
QByteArray LIVEControlMackie();
QByteArray BehringerBASSVAMP();
QByteArray BehringerVAMP();
QByteArray Line6PODxt();
QByteArray EHX2880ControlChanges();
QByteArray DigitechWhammyPresets();
QByteArray EHX2880ProgramChange();
// The text of kBuiltInLists[index] (the same cache as the named accessors).
QByteArray builtInText(int index);
// Forgets the texts read, so a test can read from another Resources folder.
void resetBuiltInTextsForTests();

// <application-data folder>/Vorn, and a folder inside it by name (one of the constants above).
QString vornFolder();
QString folder(const char* name);

} // namespace DataFolders

namespace GLOBAL_VARS {

// Completes the data-folder tree and seeds the built-in lists; called once at start,
// before the main window is built. Returns one line per folder or list that could not be
// made (its name and the reason), for the caller to show once; what failed is tried again
// at the next start. A built-in list whose text is empty (its resource missing) is not
// written, and a list left empty by an earlier start is written again.
QStringList gSetupSupportFolders();

// Sets the permission bits of a file or folder from octal digits ("755").
// Returns false, changing nothing, when the text is not an octal number up to 777 or the item
// does not exist or cannot be changed.
bool gRBPermissions(const QString& path, const QString& octal);

} // namespace GLOBAL_VARS
