// mainWND's preset-memory methods: thin wrappers over PresetRecord on the current preset.

#include "app/GLOBAL_VARS.h"
#include "device/DefaultImage.h"
#include "mainwindow/mainWND.h"


using namespace PresetRecord;

// Both bit helpers only forward to PresetRecord, so their rules live there.
int mainWND::toggle7thBit(int value, bool setBit) { return PresetRecord::toggle7thBit(value, setBit); }
int mainWND::togValue(int oldValue, int newValue) { return PresetRecord::togValue(oldValue, newValue); }

void mainWND::toggleProgramChange(int i, bool off)
{
    // Only program change slots 0 to 4 are written. Any other i is ignored, here for the flag and
    // in togPCValue for the value.
    if (i >= 0 && i < 5)
        setFlag(presetNumber, PC1 + i, off);
}
// Each toggle writes one flag of the current preset, presetNumber, at the byte that PresetRecord
// picks for the given slot.
void mainWND::toggleControlChange(int which, bool off) { setFlag(presetNumber, ccControllerByte(which), off); }
void mainWND::toggleRelayState(int which, bool on) { setFlag(presetNumber, ccValueByte(which), on); }
void mainWND::toggleExpressionPedal(int which, bool off) { setFlag(presetNumber, pedalControllerByte(which), off); }
void mainWND::togNoteOnOFF(bool off) { setFlag(presetNumber, Note, off); }

void mainWND::togPCValue(int i, int value)
{
    if (i >= 0 && i < 5)
        setValue(presetNumber, PC1 + i, value);
}
void mainWND::togCCValue(int which, int value) { setValue(presetNumber, ccControllerByte(which), value); }
void mainWND::togControlChangeValue(int which, int value) { setValue(presetNumber, ccValueByte(which), value); }
void mainWND::togEPValue(int which, int value) { setValue(presetNumber, pedalControllerByte(which), value); }
void mainWND::togNoteValue(int value) { setValue(presetNumber, Note, value); }
void mainWND::togExpressPedalChange(int type, int value) { setPedalLimit(presetNumber, type, value); }

QByteArray mainWND::BHNewDefault() { return DefaultImage::BHNewDefault(); }

// The comments and file name are reset first. Then the default image is copied in and the channel
// bytes are zeroed. The popups and the matrix list are rebuilt last, from that memory.
void mainWND::setDefaultFCBData()
{
    GLOBAL_VARS::gNotesFileName = QStringLiteral("Untitled");
    GLOBAL_VARS::gOldNotesName = QStringLiteral("Untitled");
    buildDefaultNotes();
    // The default presets belong to no file: Save asks where rather than overwrite one.
    fcbFile.clear();
    DefaultImage::copyIntoMemory(BHNewDefault());
    // With every byte zero, showChannelPopups sets each channel popup to its first row.
    GLOBAL_VARS::gFCBGlobal.fill(0);
    // The channel popups follow, so the display never contradicts the memory.
    showChannelPopups();
    buildDefaultMatrixList(0, 99, true);
}
