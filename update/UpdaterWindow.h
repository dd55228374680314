#pragma once
// The "Update Information" window: tells the user that a newer version exists, shows both
// version numbers and what changed, and downloads the new package into the download folder
// on "Download". A package whose SHA-256 digest was given and matched is opened with the
// desktop, and the window closes as launched; the caller then quits the program. Without a
// digest the package is only saved and the window says where. Cancel (or Esc) closes the
// window at any time and removes a partial download.
// Event-loop thread only; shown modally within the main window.

#include "update/InstallerDownload.h"

#include <QDialog>
#include <QPixmap>
#include <QString>

class Canvas;
class OKCancelControl;
class QLabel;
class QPainter;
class QProgressBar;
class QTextEdit;

class UpdaterWindow : public QDialog {
    Q_OBJECT
public:
    enum class State {
        Offered,     // versions and changes shown, "Download" enabled
        Downloading, // progress shown, "Download" disabled
        Failed,      // an error text shown, only Cancel left
        Saved,       // the package is saved but not opened, only Cancel left
        Launched,    // the package is opened; the window has closed
        Closed,      // closed with Cancel
    };

    UpdaterWindow(const QString& versionText, const QString& changes, const QString& downloadURL,
                  const QString& downloadSha256, const QString& productName, const QPixmap& logo,
                  const QString& downloadFolder, QWidget* parent = nullptr);

    // The running program's version, "major.minor.bug".
    static QString FullVersion();
    // Opens the file with the desktop's default application; true when that worked.
    bool LaunchInstaller(const QString& file);
    // Draws the picture fitted into a box of w x h at the painter's origin.
    static void paintGraphic(QPainter& g, int w, int h, const QPixmap& picture);

    State state() const { return state_; }
    // The package's path once saved or launched.
    QString savedFile() const { return download_.savedFile(); }

    // The window's text shown when a download fails; looked up for translation.
    static QString kDownloadError();

    QString mDownloadURL;
    QString mDownloadSha256;
    QPixmap mLogo;
    QString mDownloadLocation;
    bool mDownloadCancel = false;

    Canvas* AppIcon = nullptr;
    QLabel* UpdateLabel = nullptr;
    QLabel* CurrentVersionText = nullptr;
    QLabel* NewVersionText = nullptr;
    QTextEdit* ChangesArea = nullptr;
    QLabel* InfoLabel = nullptr;
    QLabel* DownloadLabel = nullptr;
    QProgressBar* DownloadProgress = nullptr;
    OKCancelControl* OKCancelControl1 = nullptr;

    void CurrentVersionText_Open();
    void AppIcon_Paint(QPainter* g);
    void OKCancelControl1_Open();
    void OKCancelControl1_OKAction();
    void OKCancelControl1_CancelAction();
    void DownloadSocket_ReceiveProgress(qint64 received, qint64 total);
    void DownloadSocket_DownloadComplete(InstallerDownload::Result result);

    // Closing by any other way than the buttons (the window manager) is Cancel.
    void reject() override;

signals:
    void stateChanged(UpdaterWindow::State state);

private:
    void setState(State state);
    void fail(const QString& text);

    InstallerDownload download_;
    State state_ = State::Offered;
};
