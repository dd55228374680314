// mainWND's menu bar: binding the items to their commands, the enabling rules, and the
// commands themselves in the order of the menus.

#include "VornVersion.h"
#include "app/GLOBAL_VARS.h"
#include "app/MenuBar1.h"
#include "app/WindowHelpers.h"
#include "app/splashWND.h"
#include "documents/CommentsLink.h"
#include "mainwindow/mainWND.h"
#include "platform/Paths.h"
#include "platform/UserInteraction.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QPushButton>
#include <QTableWidget>
#include <QUrlQuery>

#include <utility>

namespace {

// Runs the enabling rules before Qt looks up a shortcut of the main window, so a shortcut
// finds its item in the state the menu would show. Qt offers every key press to the focus
// widget as a ShortcutOverride first; all of our shortcuts hold Ctrl.
class ShortcutWatch : public QObject {
public:
    explicit ShortcutWatch(mainWND* window)
        : QObject(window)
        , window_(window)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        // The event may climb from the focus widget to the window; the rules are cheap
        // enough to run at each step.
        if (key->modifiers().testFlag(Qt::ControlModifier) && widget && widget->window() == window_)
            window_->Event_EnableMenuItems();
        return false;
    }

private:
    mainWND* window_;
};

// Text editing of the menus acts on the focused text field only.
template <typename Edit>
void onFocusedField(Edit edit)
{
    if (auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
        (field->*edit)();
}

// Comments > New and Open save changed comments first; they cannot be dropped here.
// False when they are still unsaved (the save dialog was cancelled).
bool commentsSaved(mainWND& w)
{
    // A change made in the last two seconds is saved now, or counts as unsaved, as at closing.
    const bool saveRan = w.notesSavePending();
    if (!GLOBAL_VARS::gMadeNoteChanges)
        return true;
    if (!saveRan)
        w.notesSaveLB();
    if (GLOBAL_VARS::gMadeNoteChanges)
        w.notesSaveAsMenu();
    return !GLOBAL_VARS::gMadeNoteChanges;
}

} // namespace

// ---------------------------------------------------------------- binding and enabling

void mainWND::AddMenuHandlers()
{
    if (menuBar1)
        return;
    menuBar1 = new MenuBar1(this);
    setMenuBar(menuBar1);

    using Handler = void (mainWND::*)();
    static constexpr std::pair<const char*, Handler> kBindings[] = {
        {"FileAboutVorn", &mainWND::_FileAboutVorn_Action},
        {"FileNew", &mainWND::_FileNew_Action},
        {"FileOpen", &mainWND::_FileOpen_Action},
        {"FileSave", &mainWND::_FileSave_Action},
        {"FileSaveAs", &mainWND::_FileSaveAs_Action},
        {"FileSaveAsSYSEX", &mainWND::_FileSaveAsSYSEX_Action},
        {"FileImportFCBBits", &mainWND::_FileImportFCBBits_Action},
        {"FileExportFCBBits", &mainWND::_FileExportFCBBits_Action},
        {"SMnotenew", &mainWND::_SMnotenew_Action},
        {"SMnoteopen", &mainWND::_SMnoteopen_Action},
        {"SMnotesaveas", &mainWND::_SMnotesaveas_Action},
        {"SMnotemerge", &mainWND::_SMnotemerge_Action},
        {"SMnotelink", &mainWND::_SMnotelink_Action},
        {"SMnoteunlink", &mainWND::_SMnoteunlink_Action},
        {"CreatePresetListBehringerVAMP", &mainWND::_CreatePresetListBehringerVAMP_Action},
        {"CreatePresetListLine6PODxt", &mainWND::_CreatePresetListLine6PODxt_Action},
        {"FilePreferences", &mainWND::_FilePreferences_Action},
        {"EditSetTapTempo", &mainWND::_EditSetTapTempo_Action},
        {"HelpQuarlHelp", &mainWND::_HelpQuarlHelp_Action},
        {"HelpQuarlWebSite", &mainWND::_HelpQuarlWebSite_Action},
        {"HelpeMailSupport", &mainWND::_HelpeMailSupport_Action},
        {"HelpCheckforupdate", &mainWND::_HelpCheckforupdate_Action},
        {"HelpLoopBackTest", &mainWND::_HelpLoopBackTest_Action},
    };
    for (const auto& [name, handler] : kBindings)
        connect(menuBar1->item(QString::fromLatin1(name)), &QAction::triggered, this, handler);

    // Quit closes the main window, which asks its closing questions and may stay open.
    connect(menuBar1->item(QStringLiteral("FileQuit")), &QAction::triggered, this, [this] { close(); });
    connect(menuBar1->item(QStringLiteral("EditUndo")), &QAction::triggered, this, [] { onFocusedField(&QLineEdit::undo); });
    connect(menuBar1->item(QStringLiteral("EditCut")), &QAction::triggered, this, [] { onFocusedField(&QLineEdit::cut); });
    connect(menuBar1->item(QStringLiteral("EditCopy")), &QAction::triggered, this, [] { onFocusedField(&QLineEdit::copy); });
    connect(menuBar1->item(QStringLiteral("EditPaste")), &QAction::triggered, this,
            [] { onFocusedField(&QLineEdit::paste); });

    for (QMenu* menu : menuBar1->menus())
        connect(menu, &QMenu::aboutToShow, this, &mainWND::Event_EnableMenuItems);
    qApp->installEventFilter(new ShortcutWatch(this));
    // Only Check for Update needs the network, and the Help menu asks again as it opens: finding
    // out loads Qt's network plugin and asks the system bus, which the first window need not wait for.
    const auto network = std::exchange(networkConnected, nullptr);
    Event_EnableMenuItems();
    networkConnected = network;
}

void mainWND::Event_EnableMenuItems()
{
    if (!menuBar1)
        return;
    menuBar1->applyAutoEnableFlags();
    auto set = [this](const char* name, bool on) { menuBar1->item(QString::fromLatin1(name))->setEnabled(on); };

    if (GLOBAL_VARS::gMadeChanges)
        set("FileSave", true);
    if (networkConnected && networkConnected())
        set("HelpCheckforupdate", true);
    // Row 99's comment cell names the linked comments file, "Untitled" when none is linked.
    const QTableWidgetItem* linkCell = notesLB->item(CommentsLink::kLinkPreset, 1);
    const bool linked = linkCell && linkCell->text() != QLatin1String("Untitled");
    if (!noteTestPresetUsed() && !linked)
        set("SMnotelink", true);
    if (linked)
        set("SMnoteunlink", true);
    set("FileImportFCBBits", testFootButtonON());
    set("FileExportFCBBits", testFootButtonON());
    set("HelpLoopBackTest", BUTSymMode->isEnabled());

    // One send at a time: while a dump goes out, nothing may change the memory, the files,
    // the ports or the send style, nor start a second send.
    if (link->sending()) {
        for (const char* name :
             {"FileNew", "FileOpen", "FileSave", "FileSaveAs", "FileSaveAsSYSEX", "FileImportFCBBits",
              "FileExportFCBBits", "SMnotenew", "SMnoteopen", "SMnotesaveas", "SMnotemerge", "SMnotelink",
              "SMnoteunlink", "CreatePresetListBehringerVAMP", "CreatePresetListLine6PODxt", "FilePreferences",
              "EditSetTapTempo", "HelpLoopBackTest"})
            set(name, false);
    }
}

bool mainWND::systemReportsNetwork()
{
    static const bool informed =
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    if (informed && QNetworkInformation::instance()) {
        switch (QNetworkInformation::instance()->reachability()) {
        case QNetworkInformation::Reachability::Online:
        case QNetworkInformation::Reachability::Site: return true;
        case QNetworkInformation::Reachability::Local:
        case QNetworkInformation::Reachability::Disconnected: return false;
        case QNetworkInformation::Reachability::Unknown: break;
        }
    }
    // No backend, or it does not know: any running interface other than loopback counts.
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        const auto flags = i.flags();
        if (flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning) &&
            !flags.testFlag(QNetworkInterface::IsLoopBack))
            return true;
    }
    return false;
}

// ---------------------------------------------------------------- File

void mainWND::_FileAboutVorn_Action()
{
    splashWND box(this);
    GLOBAL_VARS::gCenterAllWindow(&box, this, true);
}

void mainWND::_FileNew_Action()
{
    // The default data bring empty comments.
    if (!dataAndNotesMayBeReplaced())
        return;
    // The default data belong to no file, so the next Save asks where.
    setDefaultFCBData();
    GLOBAL_VARS::gSetWindowModified(this, false);
    showDocumentTitle(QStringLiteral("Untitled"));
    selectFirstPreset();
}

void mainWND::_FileOpen_Action()
{
    // An opened file brings the comments linked in its preset 99 itself; a cancelled or
    // refused one leaves the comments as they are.
    OpenSYXFile();
}

void mainWND::_FileSave_Action()
{
    handleVornSave();
    notesSaveLB();
}

void mainWND::_FileSaveAs_Action()
{
    handleVornSaveAs();
    notesSaveLB();
}

void mainWND::_FileSaveAsSYSEX_Action()
{
    buildSysex();
    sendSYSEXToFile();
}

void mainWND::_FileImportFCBBits_Action() { fcbBitImport(); }

void mainWND::_FileExportFCBBits_Action() { fcbBitExport(); }

// ---------------------------------------------------------------- File > Comments

void mainWND::_SMnotenew_Action()
{
    if (!commentsSaved(*this))
        return;
    buildDefaultNotes();
    GLOBAL_VARS::gMadeNoteChanges = false;
}

void mainWND::_SMnoteopen_Action()
{
    if (!commentsSaved(*this))
        return;
    // An opened file clears the unsaved mark itself; a cancelled dialog leaves it as it is.
    notesOpenFileMenu();
}

void mainWND::_SMnotesaveas_Action()
{
    // A cancelled or failed save leaves the comments marked unsaved, so closing still asks.
    notesSaveAsMenu();
}

void mainWND::_SMnotemerge_Action() { notesMergeFile(); }

void mainWND::_SMnotelink_Action() { notesLINK(); }

void mainWND::_SMnoteunlink_Action() { notesUnlink(); }

// ---------------------------------------------------------------- File > Create Preset List

void mainWND::_CreatePresetListBehringerVAMP_Action()
{
    buildPresetListVAMP();
    // The popup offers the new list and the chosen list is loaded again.
    buildRefFilePU();
    handleRefFileChange();
}

void mainWND::_CreatePresetListLine6PODxt_Action() { buildPresetListPODxt(); }

void mainWND::_FilePreferences_Action() { handlePrefsWND(); }

// ---------------------------------------------------------------- Edit

void mainWND::_EditSetTapTempo_Action() { handleTapWindow(); }

// ---------------------------------------------------------------- Help

void mainWND::_HelpQuarlHelp_Action() { launchHelp(); }

namespace {
// Hands an address to the desktop; when no program takes it, the user learns which address
// to open by hand.
void openAddress(QWidget* parent, const QUrl& url, const QString& shown)
{
    if (!UI::instance().openUrl(url))
        UI::message(parent, QStringLiteral("No program could be found to open %1").arg(shown));
}
} // namespace

void mainWND::_HelpQuarlWebSite_Action()
{
    openAddress(this, QUrl(QStringLiteral(VORN_WEB_PAGE)), QStringLiteral(VORN_WEB_PAGE));
}

void mainWND::_HelpeMailSupport_Action()
{
    QUrl mail;
    mail.setScheme(QStringLiteral("mailto"));
    mail.setPath(QStringLiteral(VORN_SUPPORT_MAIL));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), QStringLiteral("Vorn " VORN_VERSION));
    mail.setQuery(query);
    openAddress(this, mail, QStringLiteral(VORN_SUPPORT_MAIL));
}

void mainWND::_HelpCheckforupdate_Action() { CheckForUpdates(false); }

void mainWND::_HelpLoopBackTest_Action() { showLoopbackWND(); }

void mainWND::launchHelp() { launchHelpFrom(Paths::helpFolder()); }

void mainWND::launchHelpFrom(const QString& helpFolder)
{
    const QString page = helpFolder + QStringLiteral("/Vorn_Help.html");
    if (QFileInfo(page).isFile())
        openAddress(this, QUrl::fromLocalFile(page), QDir::toNativeSeparators(page));
    else
        UI::message(this, QStringLiteral("Sorry, unable to locate Vorn_Help.htm"));
}
