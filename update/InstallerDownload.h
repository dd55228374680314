#pragma once
// Downloads the new version's package into a folder, safely: the bytes go into a hidden
// temporary file there, which becomes the package only after a complete reply with status
// 200, under a checked name that replaces nothing. When the update description gives a
// SHA-256 digest the bytes must match it. Any failure, and Cancel, removes what was written.
// Event-loop thread only; the download runs while the event loop runs.

#include <QCryptographicHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <memory>

class QTemporaryFile;

class InstallerDownload : public QObject {
    Q_OBJECT
public:
    enum class Result {
        Verified,       // saved, and its digest matched the one given
        Saved,          // saved; no digest was given, so nothing vouches for it
        Failed,         // no complete 200 reply, or the file could not be written
        DigestMismatch, // complete, but not the bytes the description names
    };

    explicit InstallerDownload(QObject* parent = nullptr);
    ~InstallerDownload() override;

    // Starts the download of `url` into `folder`; `sha256` is the expected digest in hex, or
    // empty. False, with nothing written, when the URL is not allowed or no temporary file
    // can be made in the folder.
    bool start(const QUrl& url, const QString& folder, const QString& sha256);
    // Breaks the connection and removes the partial file; no completion follows.
    void cancel();
    bool running() const { return reply_ != nullptr; }

    // The largest package taken, far above any release: a server that never stops sending
    // fails the download instead of filling the disk.
    static constexpr qint64 kLargestPackage = 512LL * 1024 * 1024;
    // Tests set a small limit; 0 puts kLargestPackage back.
    static void setLargestPackage(qint64 bytes);

    // The package's path once saved.
    QString savedFile() const { return saved_; }
    int httpStatus() const { return status_; }

signals:
    // Bytes received so far and the total expected, 0 when the server gave no length.
    void ReceiveProgress(qint64 received, qint64 total);
    void DownloadComplete(InstallerDownload::Result result);

private:
    void readAvailable();
    void finish();
    Result keep();

    QNetworkAccessManager manager_;
    QPointer<QNetworkReply> reply_;
    std::unique_ptr<QTemporaryFile> part_;
    QCryptographicHash hash_{QCryptographicHash::Sha256};
    QString folder_;
    QString name_;
    QString sha256_;
    QString saved_;
    qint64 received_ = 0;
    int status_ = 0;
    bool writeFailed_ = false;
};
