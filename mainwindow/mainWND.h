#pragma once
// The main window. It is one class because the program knows its methods by these
// names, but its methods live beside the subsystem they belong to: device/ defines the
// preset-memory, dump and MIDI methods, and so on. Logic that needs no widget lives in
// plain classes (device/PresetRecord, device/DumpCodec, ...) that these methods call.

#include "device/DeviceLink.h"
#include "device/DumpCodec.h"
#include "device/LinkStatus.h"
#include "device/MyMidiPort.h"
#include "device/PortChoice.h"
#include "device/PresetRecord.h"
#include "documents/CommentsFile.h"
#include "editor/ReferenceList.h"
#include "floorboard/SimPlayer.h"
#include "mainwindow/MainWindowControls.h"
#include "platform/MidiService.h"

#include <QMainWindow>
#include <QPointer>
#include <optional>
#include <utility>
#include <QByteArray>
#include <QList>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QDrag;
class QMimeData;
class butWND;
class invertSlider;

class mainWND : public QMainWindow, public MainWindowControls {
    Q_OBJECT
public:
    explicit mainWND(QWidget* parent = nullptr);
    ~mainWND() override;

    // ---- Layout: building the controls and their change handlers (mainwindow/)
    // (begin layout section)
    // Width of the window's content: 932, or 1264 with the comments panel; at most 1300.
    // The height stays 535 and the user cannot resize the window.
    void setContentWidth(int width);

    // Handlers of the controls' events. Array members pass their index. Change handlers run
    // for changes from code as well as from the user; editing handlers do nothing while
    // masterBypass is set. Handlers that return bool say whether they took the event.
    // Floor board
    void FCBcanvas_Paint(QPainter* g);
    void footButton_MouseDown(int index);
    void footButton_MouseUp(int index);
    void footButtonUP_Action();
    void footButtonDown_Action();
    bool footBoardGB_MouseDown(int index, QMouseEvent* event);
    void BUTSymMode_Action();
    void BtnView_Action();
    // Editor popups
    void pcPU_Open(int index);
    void pcPU_Change(int index);
    bool pcPU_DragEnter(int index, QDragEnterEvent* event);
    void pcPU_DragExit(int index);
    void pcPU_DropObject(int index, QDropEvent* event);
    void ccPU_Open(int index);
    void ccPU_Change(int index);
    bool ccPU_DragEnter(int index, QDragEnterEvent* event);
    void ccPU_DragExit(int index);
    void ccPU_DropObject(int index, QDropEvent* event);
    void epPU_Open(int index);
    void epPU_Change(int index);
    bool epPU_DragEnter(int index, QDragEnterEvent* event);
    void epPU_DragExit(int index);
    void epPU_DropObject(int index, QDropEvent* event);
    void midiNumberPU_Open();
    void midiNumberPU_Change();
    bool midiNumberPU_DragEnter(QDragEnterEvent* event);
    void midiNumberPU_DragExit();
    void midiNumberPU_DropObject(QDropEvent* event);
    void notePU_Open();
    void notePU_Change();
    void refFilePU_Open();
    void refFilePU_Change();
    void fcbMIDIChannel_Open(int index);
    void fcbMIDIChannel_Change(int index);
    // Editor boxes and fields
    void pcCB_Action(int index);
    void ccCB_Action(int index);
    void relayCB_Action(int index);
    void epCC_Action(int index);
    void noteCCCB_Action();
    void ccValueEF_GotFocus(int index);
    void ccValueEF_LostFocus(int index);
    bool ccValueEF_KeyDown(int index, QKeyEvent* event);
    void ccValueEF_TextChange(int index);
    void epValueEF_GotFocus(int index);
    void epValueEF_LostFocus(int index);
    bool epValueEF_KeyDown(int index, QKeyEvent* event);
    void epValueEF_TextChange(int index);
    void referenceLB_Open();
    bool notesHeaderCanvas_MouseDown(int index, QMouseEvent* event);
    // Matrix page
    void matrixLB_Open();
    void matrixLB_Change();
    void matrixLB_DoubleClick();
    bool matrixLB_CellClick(int row, int column, QMouseEvent* event);
    bool matrixLB_KeyDown(QKeyEvent* event);
    void matrixLB_KeyUp(QKeyEvent* event);
    bool matrixHeaderBlock_MouseDown(QMouseEvent* event);
    void matrixHeaderBlock_MouseUp(QMouseEvent* event);
    void noteBTN_Action();
    void baseBTN_Action(int index);
    // Comments panel and hidden controls
    void notesShowHide_Action();
    bool notesLB_CellClick(int row, int column, QMouseEvent* event);
    void connectBTN_Action();
    // Timers (UNOtimer: device/; the link's own timers are DeviceLink's)
    void matrixTimer_Action();
    void timerNOTEkeys_Action();
    void matrixReorderTimer_Action();
    void chkUPDTimer_Action();
    void reselectTimer_Action();
    void dropCCTimer_Action();

private:
    // Builders, in the order the window makes its controls (mainwindow/Layout_*.cpp).
    void createControls();
    void layoutWindow();
    void applyLayoutPictures();
    void openControls();
    QTimer* makeTimer(const char* name, int periodMs, void (mainWND::*handler)());
    void buildFrame();
    void buildFloorBoard();
    void buildValuePopups();
    void buildNoteAndReferenceGroups();
    void buildMatrixPage();
    // The matrix list and the canvas over its headings, on their first use.
    void buildMatrixList();
    void buildEnableBoxesAndSwitches();
    void buildPedalAndNoteControls();
    void buildNoteButton();
    void buildFirstProgramPopup();
    void buildOptionTabs();
    void buildBaseButtons();
    void buildBottomBarButtons();
    void buildSyncAndViewButtons();
    void buildCommentsPanel();
    void buildCommentsButton();
    void buildHiddenSettingControls();
    void buildStatusStrip();
    void buildDragHighlight();
    // The editor's keyboard focus order, applied once every control exists.
    QList<QWidget*> editorTabChain() const;
    void setEditorTabOrder();
    // Event binding shared by the members of several arrays.
    using IndexHandler = void (mainWND::*)(int);
    using DragEnterHandler = bool (mainWND::*)(int, QDragEnterEvent*);
    using DropHandler = void (mainWND::*)(int, QDropEvent*);
    void bindValuePopup(QComboBox* popup, int index, IndexHandler change, DragEnterHandler enter, IndexHandler exit,
                        DropHandler drop);
    void bindGroupBox(int index);

public:
    // (end layout section)

    // ---- Preset memory and record setters (device/mainWND_memory.cpp)
    int toggle7thBit(int value, bool setBit);
    int togValue(int oldValue, int newValue);
    void toggleProgramChange(int i, bool off);
    void toggleControlChange(int which, bool off);
    void toggleRelayState(int which, bool on);
    void toggleExpressionPedal(int which, bool off);
    void togNoteOnOFF(bool off);
    void togPCValue(int i, int value);
    void togCCValue(int which, int value);
    void togControlChangeValue(int which, int value);
    void togEPValue(int which, int value);
    void togNoteValue(int value);
    void togExpressPedalChange(int type, int value);
    void setDefaultFCBData();
    QByteArray BHNewDefault();

    // ---- Dump codec (device/mainWND_dump.cpp)
    void buildSysex();
    // Unpacks a dump of at least 2351 bytes; a shorter buffer changes nothing.
    void buildFCBListSysx(const std::uint8_t* dump, int length);
    // The ten channel popups show the channel block, without writing it back.
    void showChannelPopups();

    // ---- MIDI client, ports and endpoints (device/mainWND_midi.cpp)
    void openMidiClientListen();
    void openMidiClientOut();
    void setupMidiSources();
    void setupMidiDestinations();
    void setMidiSelectINDefault();
    void setMidiSelectOUTDefault();
    void setMidiChannelDefault();
    QString GetDeviceNames(MidiEndpointRef endpoint);
    static QString CFString(const std::optional<QString>& value);
    void midiInPortPU_Change();
    void midiOutPortPU_Change();
    void midiCHPU_Change();
    // The row text of an endpoint: model ":" name [":" connected device].
    QString endpointText(MidiEndpointRef endpoint);
    // True when the client was made and can be used.
    bool midiUsable() const;
    // True when, besides, the input port was made.
    bool midiInputReady() const;
    // No usable MIDI: the status strip says so and the default data show with button 1 lit.
    void showNoMidi();
    // The ports the preferences keep: the user's choice, kept while its port is missing; empty
    // when none was chosen (never a placeholder row, nor Midi Through taken for want of another).
    QString midiInChoice() const { return inChoice.chosen(); }
    QString midiOutChoice() const { return outChoice.chosen(); }
    PortChoice inChoice;
    PortChoice outChoice;
    // The lists built afresh from the service, the chosen rows selected; the input connected to
    // its row (to nothing while the chosen source is missing), currentDest the chosen output or 0.
    void listSources();
    void listDestinations();
    // Connects the input port to the source of a row (none for -1), letting go of the one before.
    void connectInputRow(int row);
    // The source the input port is connected to; 0 when none.
    MidiEndpointRef connectedSource = 0;
    // The user chose a port in the Preferences, by its row text.
    void choosePort(bool input, const QString& rowText);

    // ---- Ports that come and go (device/mainWND_ports.cpp)
    void watchMidiPorts();
    void midiPortsChanged();
    // The chosen input or output port is missing from a working MIDI service: nothing talks to
    // the unit meanwhile.
    bool interfaceGone() const { return midiInputReady() && (inChoice.missing() || outChoice.missing()); }
    // Says why (over `over`, else the main window) a command that talks to the unit does
    // nothing; false when it may go on.
    bool refuseWhileInterfaceGone(QWidget* over = nullptr);

    // ---- What the status strip, the power lamp and the link's commands show (device/mainWND_ports.cpp):
    // decided by LinkStatus from the ports, the link and the unit's last words, and nowhere else.
    LinkStatus::Ports linkPorts() const;
    LinkStatus::Activity linkActivity() const;
    // Decides again and shows what changed: the strip, the lamp, Receive, Send, Sync and Sim. Run
    // at every change of the ports, the link or the unit's words, and after a box or question.
    void showLinkState();
    // What is shown now.
    const LinkStatus::Shown& linkShown() const { return shownLink; }
    // The unit's words and lamp as the link (or a new search) tells them; shown when the ports allow.
    void setLinkWords(const QString& words);
    LinkStatus::Unit unitSaid;

    // ---- Channel message senders (device/mainWND_midi.cpp)
    void sendProgramChange(int channel, int program);
    void sendCtrlChange(int channel, int controller, int value);
    void sendMIDINote(int status, int channel, int note, int velocity);

    // ---- The device link (device/DeviceLink: polling, requests, the router, sends) and the
    // window's side of it (device/mainWND_link.cpp): the buttons that use it and what it shows.
    DeviceLink* link = nullptr;
    void butReceive_Action();
    void butSync_Action();
    void UNOtimer_Action();
    void butSendSysex_Action();
    void showBufferSize();

    using PowerLamp = LinkStatus::Lamp;
    // The unit's lamp as the link tells it; shown when the ports allow.
    void setPowerLamp(PowerLamp lamp);
    // The lamp shown.
    PowerLamp powerLamp = PowerLamp::None;
    void showProgressWheel(bool on);

    // MIDI objects. midiClient is the client's error code once made (0: usable).
    std::optional<int> midiClient;
    std::unique_ptr<MyMidiPort> midiPort;
    MidiPortRef outport = 0;
    std::vector<MidiEndpointRef> midiSources;
    std::vector<MidiEndpointRef> midiDestinations;
    MidiEndpointRef currentDest = 0;
    bool bypassMidiConnect = false;

    // Current preset: bank * 10 + lit foot button, or PresetRecord::kNoPreset after bank up or down.
    int presetNumber = 0;
    int bankNumber = 0;
    // Device number 0-15; goes only into the SysEx headers we send.
    int midiChannel = 0;
    // While set, control change handlers do nothing (filling controls from data).
    bool masterBypass = false;
    // The last dump built by buildSysex.
    DumpCodec::Dump sysexFCB{};
    // The bytes Vorn does not read, from the last dump received or opened; built dumps carry them.
    DumpCodec::Unread dumpUnread = DumpCodec::Unread::fillers();

    // ---- Start-up and closing (app/mainWND_lifecycle.cpp)
    // The one main window: made, opened and started when none exists.
    static mainWND* open();
    // Starts decoding the pictures the window shows first on another thread; the window's
    // controls take them from there. Called early at start, and again (at no cost) as they are made.
    static void readFirstPicturesAhead();
    static mainWND* existing();
    void Event_Open();
    // Runs once the window is built and open: position, then polling or not.
    void Constructor();
    // True keeps the window open.
    bool Event_CancelClose();

    // ---- Menus, menu commands, Preferences and About (app/mainWND_menus.cpp, app/prefsWND, app/splashWND)
    // (begin menu section)
    // Builds the menu bar, sets it on the window and binds every item to its handler;
    // run once while the window opens.
    void AddMenuHandlers();
    class MenuBar1* menuBar1 = nullptr;
    // Starts every item from its auto-enable flag, then applies the enabling rules. Runs
    // before a menu shows and before a shortcut of this window is looked up.
    void Event_EnableMenuItems();
    // Whether the system reports a network connection; tests put their own answer here.
    static bool systemReportsNetwork();
    std::function<bool()> networkConnected = &mainWND::systemReportsNetwork;

    // Menu commands, one per item (app/mainWND_menus.cpp).
    void _FileAboutVorn_Action();
    void _FileNew_Action();
    void _FileOpen_Action();
    void _FileSave_Action();
    void _FileSaveAs_Action();
    void _FileSaveAsSYSEX_Action();
    void _FileImportFCBBits_Action();
    void _FileExportFCBBits_Action();
    void _SMnotenew_Action();
    void _SMnoteopen_Action();
    void _SMnotesaveas_Action();
    void _SMnotemerge_Action();
    void _SMnotelink_Action();
    void _SMnoteunlink_Action();
    void _CreatePresetListBehringerVAMP_Action();
    void _CreatePresetListLine6PODxt_Action();
    void _FilePreferences_Action();
    void _EditSetTapTempo_Action();
    void _HelpQuarlHelp_Action();
    void _HelpQuarlWebSite_Action();
    void _HelpeMailSupport_Action();
    void _HelpCheckforupdate_Action();
    void _HelpLoopBackTest_Action();
    // Opens "Vorn_Help.html" of the Help folder in the program's data folder, or says it is missing.
    void launchHelp();
    void launchHelpFrom(const QString& helpFolder);

    // The Preferences window from opening to closing (app/prefsWND.cpp).
    void handlePrefsWND();

    // Services the menus call: FCB-Bits (documents/mainWND_fcbBits.cpp) and tap tempo
    // (editor/tapWND.cpp).
    void fcbBitImport();
    void fcbBitExport();
    void handleTapWindow();
    // The "MIDI Loopback Test" window, centred and modal over the main window.
    void showLoopbackWND();
    // (end menu section)

    // ---- Update check (update/mainWND_update.cpp)
    // (begin update section)
    // Asks the update server for a newer version; quiet: only a newer version is shown.
    void CheckForUpdates(bool quiet);
    struct UpdateSetup {
        QString serverRoot;     // the build setting; empty: checking is not set up
        QString downloadFolder; // where a new package is saved
        int timeoutMs = 1000;   // for the fetch of the update description
        std::function<void(QTimer&)> holdTimeOut; // tests only (VersionChecker::holdTimeOut)
    };
    // The build's update server and the user's desktop; tests set their own.
    static UpdateSetup defaultUpdateSetup();
    UpdateSetup updateSetup = defaultUpdateSetup();
    // (end update section)

    // ---- Floor board, simulation mode and the mini window (floorboard/)
    // Lights foot button 0-9 and makes bank * 10 + button current; 10 lights none and leaves
    // no preset current. Mirrors into the mini window while it is shown.
    void setFootButton(int button);
    // Makes preset 0-99 current as the floor board shows it: its bank in the digits and its
    // foot button lit, so the board always shows the preset an edit changes.
    void setCurrentPreset(int preset);
    // Bank 0 with foot button 1 lit, the editor cleared and then showing preset 0.
    void selectFirstPreset();
    bool testFootButtonON() const { return litFootButton >= 0; }
    void showFCBLEDNumber();
    // Bank up or down: wraps 9 to 0 and 0 to 9, clears the editor and leaves no preset current.
    void stepBank(int delta);
    void setupSliders();
    // An incoming control change moves the floor-board pedal using its controller (pedal A
    // first) and sends nothing back.
    void parseCtrlChange(const MidiPacket& packet);
    // Plays the current preset in simulation mode; nothing while no preset is current.
    void handleSymSend();
    // Pedal 0 (A) or 1 (B) moved to reading: sends its control change while the pedal is on.
    void handleSymSlider(int pedal, int reading);
    // Tap-tempo timing of foot-button presses: nothing to do yet.
    void handleTapTimeMouse(int button);
    // The note-off of the pending simulation note, if any (release of any foot button).
    void sendPendingNoteOff();
    // Copies the lit foot button and the bank into the mini window.
    void setupMINIBut();
    // A pedal of either window moved by the user or by the keyboard.
    void expressSlider_Moved(invertSlider* slider, int pedal, int reading);
    // A drag of a pedal begins: its sends show a failure once for the whole drag.
    void pedalMovementStarts();
    // The channel senders report a failed send here: once per pedal movement, else every time.
    void reportChannelFailure(const QString& text);
    // The mini window's place is kept in butWNDLeft/butWNDTop while it is shown.
    void rememberMiniPosition();

    // The lit foot button 0-9, or -1 after bank up or down.
    int litFootButton = -1;
    // Simulation mode is on (the Sim button is down and carries its picture).
    bool simMode = false;
    // The pending simulation note: a note-on went out and its note-off is due.
    bool inSendStatus = false;
    int inSendChannel = 0;
    int InSendNote = 0;
    // Control changes sharing one controller number go by turns.
    SimPlayer::Alternation alternation;
    // Screen place of the mini window; 0 in either means none stored yet.
    int butWNDLeft = 0;
    int butWNDTop = 0;
    // The mini window while simulation mode is on.
    QPointer<butWND> miniWindow;
    // Within one pedal movement, whether its failure box was already shown.
    bool pedalSending = false;
    bool pedalFailureShown = false;

    // ---- Editor (editor/mainWND_editor.cpp)
    void showPresetData();
    void clearPresetDisplayData();
    void buildPOPS();
    void buildRangePC(int i);
    void buildRangeCC(int i);
    void buildRangeEXP(int i);
    void buildRangeNotes();
    void buildMIDINoteTable();
    // Enables each value control while its element's box is ticked; greys unusable fields.
    void activateControls();
    // Apply a value field's typed text to the current preset (Enter, Return, focus loss, or
    // code that set the text first).
    void handleCCValueEF(int index);
    void handleEPValueEF(int index);
    // A preset 0-99 is current (none after bank up or down).
    bool hasCurrentPreset() const;
    // The drag highlight framing an editor popup, and parking it out of sight again.
    void showDragHighlight(QWidget* popup);
    void parkDragHighlight();
    // A value field's text changed since it took the focus or was last applied (one flag
    // for the two control-change fields, one for the four pedal fields).
    bool ccEditFieldChange = false;
    bool epEditFieldChange = false;
    // Set while a click in the comments list chooses the preset: the list is left alone.
    bool bypassNotesCellScroll = false;
    std::array<std::uint8_t, 16> copyBuffer{};
    int copyOffSet = 0;
    int copyLength = 0;
    bool tapTimeFlag = false;
    // Set while Event_Open runs: its last step loads the default data, so an earlier "no MIDI"
    // leaves them to it and only asks for them to be shown.
    bool opening = false;
    bool showDefaultsOnceOpen = false;
    // The rows of a rebuild asked for while the window opened, made with the matrix list.
    std::optional<std::pair<int, int>> matrixRowsToBuild;

private:
    // False while filling controls; with no preset current it also puts the editor back to
    // its cleared state. Every editor handler asks this before writing.
    bool editorMayWrite();

public:
    // ---- Reference lists (editor/mainWND_reference.cpp)
    // The popup's rows from the three reference folders, with the current or saved choice
    // selected; loads nothing.
    void buildRefFilePU();
    // Loads the popup's chosen list into referenceLB with its kind's headings.
    void handleRefFileChange();
    // A drag of a reference row starts: remembers the row and gives the drag its type.
    bool referenceLB_DragRow(QDrag* drag, int row);
    // Whether dropped data is a row of this window's reference list of the given type ("BWPC",
    // "BWCC", "BWNT"), dragged from the list as it is now.
    bool referenceDragAccepted(const QMimeData* data, const QString& type) const;
    // One entry per popup row; a separator's entry has no path.
    std::vector<ReferenceList::Entry> referenceFiles;
    ReferenceList::Kind referenceKind = ReferenceList::Kind::Control;
    bool bypassRefFileChange = false;
    // The row of the last drag, and the two-step control-change drop.
    int refRow = -1;
    int dropCCItem = 0;
    int dropCCStep = 2;
    // A dragged row dropped onto popup index: each sets the popup (and, for control changes and
    // pedals, the value fields) as the user would, so the editor's handlers write the current
    // preset. No current preset, a list of another kind or a number out of its list's range:
    // nothing is written. A control-change drop writes over two dropCCTimer ticks, value first.
    void handleDropPC(int index);
    void handleDropCC(int index);
    void handleDropEP(int index);
    void handleDropNote();
    // The row of a control-change drop, kept for its two steps, and the preset it was meant for.
    int dropCCController = 0;
    QString dropCCValue;
    int dropCCPreset = -1;

private:
    // Accepts a drop of our own list's row of the given type; refuses (and ignores) any other.
    bool takeReferenceDrop(QDropEvent* event, const QString& type);

public:

    // ---- Preset lists from amp-modeller files (editor/mainWND_presetlists.cpp)
    void buildPresetListVAMP();
    void buildPresetListPODxt();
    // Writes "V-AMP Presets" (kind 1) or "Bass V-AMP Presets" (kind 2) from a V-AMP SysEx file;
    // true when the list was written, else the user has been told why.
    bool extractVAMPPresetNames(const QByteArray& data, int kind);
    QString calcPODPresetFromNumber(int n) const;
    // The names of the last V-AMP and Bass V-AMP files read.
    std::vector<QByteArray> vampPresets;
    std::vector<QByteArray> vampBassPresets;

    // ---- Matrix (matrix/mainWND_matrix.cpp)
    void buildDefaultMatrixList(int first, int last, bool rebuild);
    // The preset a matrix row shows: the tag of its label cell.
    int matrixRowPreset(int row) const;
    class MatrixDelegate* matrixDelegate = nullptr;
    // The last clicked cell, and the cell the next enable, disable or value operation acts
    // on (contextualCOL is -99 after another key on the list).
    int theCellRow = 0;
    int theCellColumn = 0;
    int contextualROW = 0;
    int contextualCOL = 0;
    // The in-place cell editor is open.
    bool editingCell = false;
    // The cell editor: its keys, the text it leaves in a cell, its closing.
    bool matrixLB_CellKeyDown(int row, int column, QKeyEvent* event);
    void matrixLB_CellLostFocus(int row, int column, const QString& text);
    void matrixLB_CellAction(int row, int column);
    void handleMatrixDirectEntry(int row, int column, int value);
    // Context menu, enable and disable of one row or of the selected rows.
    void buildMatrixCMM(int row, int column);
    void CMmatrixAction(const QString& text);
    void handleMatrixEnable();
    void handleMatrixDisable();
    void handlePresetRowDisable(int row);
    // The "Value" dialog and the "Sequential Note Add" dialog.
    void handleMatrixValue();
    void handleNoteSeq();
    QList<int> selectedMatrixRows() const;

private:
    void openMatrixCell(int row, int column);
    void switchMatrixElement(int column, bool on);
    void switchMatrixColumn(bool on);
    // Runs write once for each preset a context-menu command acts on (the right-clicked row, or
    // every selected row when there are several), with that preset current, then redraws.
    void forContextRows(const QList<int>& rows, const std::function<void()>& write);
    void prepareValueWND(class valueWND* dialog, int column, bool several);
    void writeMatrixValue(int column, int value);

public:
    // Note column: 0 names, 1 decimal, 2 hexadecimal.
    int useNoteType = 0;

    // ---- Group copy and paste of the editor's boxes (editor/mainWND_grouppaste.cpp)
    // Builds the box's menu ("Copy", and the paste items when the clipboard holds that
    // group), remembers the group and performs the chosen item.
    void buildFloorBoardGBCMM(int group);
    // "Copy" or a paste item for the group in copyFromTo; nothing while no preset is current.
    void CMFloorBoardAction(const QString& choice);
    // Group of the box whose menu opened last: 0 programs, 1 control changes, 2 pedals, 3 note.
    int copyFromTo = 0;

    // ---- Matrix row drag: moving and copying presets (matrix/mainWND_reorder.cpp)
    // The matrix reports a row dropped at newPosition before it moves the row; false lets it
    // move the row. parentRow is not used.
    bool matrixLB_DragReorderRows(int newPosition, int parentRow);
    // Rewrites the preset memory and the comments in the rows' new order (their tags).
    void matrixReorder();
    // Ctrl or Alt was held at the drop: the dropped preset is copied instead of moved.
    bool dragCopy = false;
    // Runs while a row drag holds the pointer near the list's top or bottom edge (or past
    // it): each tick scrolls the list towards that edge, so a preset can travel past the
    // rows in sight in one drag.
    QTimer* matrixDragScrollTimer = nullptr;
    void matrixDragScrollTimer_Action();
    // A plain click on a row's label cell allows dragging that row; any other click and
    // every drop forbid it.
    bool matrixRowDragAllowed = false;

private:
    void setupMatrixRowDrag();
    bool matrixRowDragEvent(QEvent* event);
    int matrixDropRow(int y) const;
    // Rows to scroll per tick for a drag pointer at y of the viewport: negative up, 0 away from the edges.
    int matrixDragScrollRows(int y) const;
    void showMatrixDropMark(int row);
    void moveMatrixRow(int from, int to);
    int matrixDragRow = -1;
    QPoint matrixDragStart;
    QPoint matrixDragAt; // where the pointer is during a drag
    bool matrixDragging = false;
    QWidget* matrixDropMark = nullptr;

public:
    // ---- Documents and comments (documents/)
    // Data and SysEx files (documents/mainWND_documents.cpp). The save operations return
    // true when the file was written; the questions return true when the user cancelled
    // (a save that did not happen counts as Cancel).
    bool handleAskSaveChanges();
    // Before something replaces presets and comments together (New, a dump): changed presets,
    // then unsaved comments, are saved or dropped; false when the user cancelled either, which
    // keeps both and their marks.
    bool dataAndNotesMayBeReplaced();
    bool handleVornSave();
    bool handleVornSaveAs();
    // True when a file was read; a cancelled or refused Open changes nothing.
    bool OpenSYXFile();
    bool sendSYSEXToFile();
    // The title of the document window: the file's name, or "Untitled".
    void showDocumentTitle(const QString& name);
    // The file Save writes without asking: a data file read or written; empty when none.
    QString fcbFile;

    // Comments list (documents/mainWND_comments.cpp). Row p is preset p; column 1 holds the
    // comment of presets 0-98 and, in row 99, the name of the linked comments file.
    void buildDefaultNotes();
    QString noteComment(int row) const;
    // Writes a comment (line breaks become blanks) and counts it as a change to save.
    void setNoteComment(int row, const QString& text);
    // Writes the comments of presets 0-98 from code (line breaks become blanks); nothing saves them.
    void setNoteComments(const QStringList& comments);
    // Starts the save two seconds after any change the user makes to a comment, however made.
    void watchCommentChanges();
    // Set while code writes the list: no change of the user's.
    bool notesFromCode = false;
    // Runs the save that a change of a comment started, if one is waiting; true when it ran.
    bool notesSavePending();
    void showNoteCellSelected();
    void showGUISSfromNotes(int row);
    void autoShowNotes();
    bool notesLB_CellKeyDown(int row, int column, QKeyEvent* event);
    void notesLB_CellLostFocus(int row, int column);
    bool noteKeyTimerON = false;
    // Something was typed or written into the comments since the last reset or file read;
    // empty comments that never were are nothing to save.
    bool notesTouched = false;

    // Comments files and the link in preset 99 (documents/mainWND_comments.cpp).
    void notesOpenFile();
    bool noteTestPresetUsed() const;
    QString notesExtractFilename() const;
    // Writes the name into preset 99; false, writing nothing, while preset 99 holds a preset.
    bool notesEmbedFilename(const QString& name);
    bool noteAskSaveChanges();
    void notesSaveLB();
    // True when a file was written.
    bool notesSaveAsMenu();
    bool notesOpenFileMenu();
    void notesMergeFile();
    void notesLINK();
    void notesUnlink();
    // Before the comments list is replaced: saves what typing left pending and asks about
    // unsaved comments; false when the user cancelled.
    bool notesMayBeReplaced();
    // Full path of the current comments file; empty while the comments are unnamed.
    QString notesFilePath;
    // The current comments file as Vorn last read or wrote it, what a save checks the file against.
    CommentsFile::Seen notesSeen;
    // Set while a save asks what to do with a file that someone else changed: a save called
    // meanwhile writes nothing and leaves the comments unsaved.
    bool notesAsking = false;
    // Counts the times the comments list was reset or read from a file, so that a save whose
    // question was open meanwhile leaves the new comments alone.
    unsigned notesGeneration = 0;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void wireLink();
    void showSendLock(bool on);
    void paintPowerLamp(PowerLamp lamp);
    LinkStatus::Shown shownLink;
    bool linkShownYet = false;
    // The ports in use as last looked at, with how often each had been announced gone then: the
    // same port listed after its count moved was pulled and plugged back in under its number.
    struct PortLooked {
        MidiEndpointRef ref = 0;
        std::uint32_t departures = 0;
    };
    PortLooked destLooked, sourceLooked;
    // Counts the ports in use from now on; `changedOnly`: only those that are not the ones looked at.
    void lookAtPorts(bool changedOnly = false);
    bool portsLeftSinceLooked() const;
};
