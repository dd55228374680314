/*
 * Shows the update offer and drives its download. The constructor lays out fixed widgets and fills
 * in the texts, then opens the button pair; the pair's Open handler renames the action button to
 * Download. Pressing that button checks the address and starts InstallerDownload, whose progress
 * and completion signals update the bar and the label. state_ records Downloading, Launched,
 * Saved, Failed or Closed, and every change is announced through stateChanged. Cancelling sets a
 * flag that makes any later completion be ignored.
 */
#include "update/UpdaterWindow.h"

#include "mainwindow/Canvas.h"
#include "mainwindow/LayoutHelpers.h"
#include "platform/UserInteraction.h"
#include "update/LogoFit.h"
#include "update/OKCancelControl.h"
#include "update/UpdateDescription.h"
#include "update/UpdateUrls.h"

#include <QCoreApplication>
#include <algorithm>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QUrl>

namespace {
// The standard and the small text of the window, in pixels.
constexpr int kTextSize = 12;
constexpr int kSmallTextSize = 10;

// Each label is top-left aligned and uses the window's text font at the given pixel size; callers
// change the alignment or the wrapping afterwards.
QLabel* makeLabel(QWidget* parent, const char* name, const QRect& place, const QString& text, int size,
                  bool bold = false)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(place);
    label->setFont(layout::textFont(size, bold));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// Only the first occurrence is replaced: with "Notes" as the product name, "%AppName% will quit"
// becomes "Notes will quit", and a text without the marker comes back unchanged.
QString replaceFirst(QString text, const QString& what, const QString& with)
{
    const qsizetype at = text.indexOf(what);
    return at < 0 ? text : text.replace(at, what.size(), with);
}
} // namespace

// CustomizeWindowHint together with only WindowTitleHint gives a title bar with no close, minimise
// or maximise buttons.
UpdaterWindow::UpdaterWindow(const QString& versionText, const QString& changes, const QString& downloadURL,
                             const QString& downloadSha256, const QString& productName, const QPixmap& logo,
                             const QString& downloadFolder, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("UpdaterWindow"));
    setWindowTitle(QStringLiteral("Update Information"));
    setFixedSize(600, 366);
    setSizeGripEnabled(false);

    AppIcon = new Canvas(this);
    AppIcon->setObjectName(QStringLiteral("AppIcon"));
    AppIcon->setGeometry(20, 14, 64, 64);
    // The logo is not stored in the widget; it is drawn each time the Canvas emits painting.
    connect(AppIcon, &Canvas::painting, this, &UpdaterWindow::AppIcon_Paint);

    UpdateLabel = makeLabel(this, "UpdateLabel", {170, 14, 410, 20},
                            QStringLiteral("There is an update available for %AppName%."), kTextSize, true);
    auto* yours = makeLabel(this, "YourVersionCaption", {170, 40, 100, 20}, QStringLiteral("Your Version:"), kTextSize);
    yours->setAlignment(Qt::AlignRight | Qt::AlignTop);
    CurrentVersionText = makeLabel(this, "CurrentVersionText", {291, 40, 289, 20}, QStringLiteral("Current Version"),
                                   kTextSize);
    auto* offered = makeLabel(this, "NewVersionCaption", {170, 63, 100, 20}, QStringLiteral("New Version:"), kTextSize);
    offered->setAlignment(Qt::AlignRight | Qt::AlignTop);
    NewVersionText = makeLabel(this, "NewVersionText", {291, 63, 289, 20}, QStringLiteral("NewVersion"), kTextSize);

    ChangesArea = new QTextEdit(this);
    ChangesArea->setObjectName(QStringLiteral("ChangesArea"));
    ChangesArea->setGeometry(20, 95, 560, 181);
    ChangesArea->setFont(layout::textFont(kTextSize));
    ChangesArea->setReadOnly(true);
    // Plain text only, so any markup in the server's Changes text is shown exactly as written.
    ChangesArea->setAcceptRichText(false);
    ChangesArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ChangesArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ChangesArea->setLineWrapMode(QTextEdit::WidgetWidth);
    // The change list keeps black text on white whatever the palette of the surrounding style.
    QPalette white = ChangesArea->palette();
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::Text, Qt::black);
    ChangesArea->setPalette(white);

    InfoLabel = makeLabel(this, "InfoLabel", {20, 281, 560, 18},
                          QStringLiteral("If you are not ready to update now, you can check again later using "
                                         "Help->Check for Updates."),
                          kSmallTextSize);
    InfoLabel->setWordWrap(true);
    DownloadLabel = makeLabel(this, "DownloadLabel", {20, 302, 356, 26},
                              QStringLiteral("%AppName% will quit and automatically start the installer when the "
                                             "download is complete."),
                              kSmallTextSize);
    DownloadLabel->setWordWrap(true);
    DownloadLabel->hide();
    DownloadProgress = new QProgressBar(this);
    DownloadProgress->setObjectName(QStringLiteral("DownloadProgress"));
    DownloadProgress->setGeometry(20, 337, 356, 20);
    DownloadProgress->setRange(0, 100);
    DownloadProgress->setValue(0);
    DownloadProgress->setTextVisible(false);
    DownloadProgress->hide();

    OKCancelControl1 = new OKCancelControl(this);
    OKCancelControl1->setGeometry(388, 311, 212, 55);
    OKCancelControl1->ActionButtonText = QStringLiteral("OK");
    OKCancelControl1->CancelButtonText = QStringLiteral("Cancel");
    // The action button stays disabled until the pair opens; both the Open handler and Event_Open
    // enable it.
    OKCancelControl1->setActionButtonEnabled(false);
    // Connected before Event_Open runs at the end of the constructor, so the Download caption set
    // by the handler is the one applied.
    connect(OKCancelControl1, &OKCancelControl::Open, this, &UpdaterWindow::OKCancelControl1_Open);
    connect(OKCancelControl1, &OKCancelControl::OKAction, this, &UpdaterWindow::OKCancelControl1_OKAction);
    connect(OKCancelControl1, &OKCancelControl::CancelAction, this, &UpdaterWindow::OKCancelControl1_CancelAction);

    connect(&download_, &InstallerDownload::ReceiveProgress, this, &UpdaterWindow::DownloadSocket_ReceiveProgress);
    connect(&download_, &InstallerDownload::DownloadComplete, this, &UpdaterWindow::DownloadSocket_DownloadComplete);

    mDownloadURL = downloadURL;
    mDownloadSha256 = downloadSha256;
    mLogo = logo;
    NewVersionText->setText(versionText);
    ChangesArea->setPlainText(changes);
    mDownloadLocation = downloadFolder;
    // Only the first %AppName% in each label is replaced.
    for (QLabel* label : {UpdateLabel, DownloadLabel})
        label->setText(replaceFirst(label->text(), QStringLiteral("%AppName%"), productName));
    CurrentVersionText_Open();
    // Opening here, instead of on the first show, readies the captions before the dialog appears;
    // the later showEvent then does nothing, because the pair opens only once.
    OKCancelControl1->Event_Open();
}

QString UpdaterWindow::FullVersion() { return Update::runningVersion().text(); }

QString UpdaterWindow::kDownloadError()
{
    static const char* const key = "UpdaterWindow.kDownloadError";
    // translate returns the key itself when no translation is loaded, and that case selects the
    // built-in English text.
    const QString translated = QCoreApplication::translate("UpdaterWindow", key);
    if (translated != QLatin1String(key))
        return translated;
    return QStringLiteral("The download file was not found.  Be sure it is located in the location specified in "
                          "the XML file on the server.");
}

bool UpdaterWindow::LaunchInstaller(const QString& file)
{
    // The file is handed to UI::instance().openUrl as a local file URL, and its result is returned
    // unchanged.
    return UI::instance().openUrl(QUrl::fromLocalFile(file));
}

void UpdaterWindow::paintGraphic(QPainter& g, int w, int h, const QPixmap& picture)
{
    // place is empty when either the picture or the box has no area, and nothing is drawn then.
    const QRect place = LogoFit::place(w, h, picture.width(), picture.height());
    if (place.isEmpty())
        return;
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.drawPixmap(place, picture, picture.rect());
}

void UpdaterWindow::CurrentVersionText_Open() { CurrentVersionText->setText(FullVersion()); }

void UpdaterWindow::AppIcon_Paint(QPainter* g)
{
    if (!mLogo.isNull())
        paintGraphic(*g, AppIcon->width(), AppIcon->height(), mLogo);
}

void UpdaterWindow::OKCancelControl1_Open()
{
    // This runs inside Event_Open before the captions are applied, so the right button reads
    // Download rather than OK.
    OKCancelControl1->ActionButtonText = QStringLiteral("Download");
    OKCancelControl1->setActionButtonEnabled(true);
}

void UpdaterWindow::OKCancelControl1_OKAction()
{
    // A second press does nothing, because every path below moves the state away from Offered.
    if (state_ != State::Offered)
        return;
    DownloadProgress->show();
    DownloadLabel->show();
    OKCancelControl1->setActionButtonEnabled(false);
    // StrictMode makes a malformed address invalid, and isAllowed then rejects it. The empty check
    // comes first, so a missing address gets the general download error.
    const QUrl url(mDownloadURL, QUrl::StrictMode);
    if (mDownloadURL.trimmed().isEmpty()) {
        fail(kDownloadError());
    } else if (!UpdateUrls::isAllowed(url)) {
        fail(QStringLiteral("The update information gives no secure (https) address for the download, so "
                            "nothing was downloaded."));
    } else if (!download_.start(url, mDownloadLocation, mDownloadSha256)) {
        fail(QStringLiteral("The download cannot be saved in %1.").arg(mDownloadLocation));
    } else {
        setState(State::Downloading);
    }
}

void UpdaterWindow::OKCancelControl1_CancelAction()
{
    // Set before cancel, so a completion that still arrives is ignored by
    // DownloadSocket_DownloadComplete.
    mDownloadCancel = true;
    download_.cancel();
    // A package that was already saved keeps the Saved state when the dialog closes.
    if (state_ != State::Saved)
        setState(State::Closed);
    QDialog::reject();
}

// Esc and every other rejection go through the cancel button, so all of them run
// OKCancelControl1_CancelAction. That handler calls the base reject, not this one, so there is no
// loop.
void UpdaterWindow::reject() { OKCancelControl1->LeftButton->click(); }

void UpdaterWindow::DownloadSocket_ReceiveProgress(qint64 received, qint64 total)
{
    // Without a total announced by the server, the bar stays at 0 instead of guessing.
    if (total <= 0) {
        DownloadProgress->setValue(0);
        return;
    }
    // For example, 30 MiB of 120 MiB gives 25; the clamp holds the value at 100 if more bytes
    // arrive than were announced.
    DownloadProgress->setValue(static_cast<int>(std::clamp<qint64>(received * 100 / total, 0, 100)));
}

void UpdaterWindow::DownloadSocket_DownloadComplete(InstallerDownload::Result result)
{
    if (mDownloadCancel)
        return;
    using Result = InstallerDownload::Result;
    switch (result) {
    case Result::Verified:
        // Only a verified package is opened. If opening fails, control falls through and the
        // package is reported as saved, with the reason changed.
        if (LaunchInstaller(download_.savedFile())) {
            setState(State::Launched);
            DownloadProgress->setValue(100);
            accept();
            return;
        }
        [[fallthrough]];
    case Result::Saved: {
        const QString why = result == Result::Saved ? QStringLiteral("no checksum was given to verify it")
                                                    : QStringLiteral("the desktop could not open it");
        // Middle elision keeps both the start of the folder and the file name visible within the
        // label's width; the tooltip holds the full path.
        const QString where = DownloadLabel->fontMetrics().elidedText(download_.savedFile(), Qt::ElideMiddle,
                                                                      DownloadLabel->width());
        DownloadLabel->setText(QStringLiteral("Saved, but not opened, as %1:\n%2").arg(why, where));
        DownloadLabel->setToolTip(download_.savedFile());
        setState(State::Saved);
        DownloadProgress->setValue(100);
        return;
    }
    case Result::DigestMismatch:
        fail(QStringLiteral("The downloaded file did not match its checksum and was deleted."));
        return;
    case Result::Failed:
        fail(kDownloadError());
        return;
    }
}

void UpdaterWindow::fail(const QString& text)
{
    DownloadLabel->setText(text);
    DownloadLabel->show();
    // The action button stays disabled after a failure, so this dialog does not start another
    // download.
    OKCancelControl1->setActionButtonEnabled(false);
    setState(State::Failed);
}

// stateChanged is emitted on every call, even when the state does not change.
void UpdaterWindow::setState(State state)
{
    state_ = state;
    emit stateChanged(state);
}
