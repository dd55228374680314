#include "update/InstallerDownload.h"

#include "update/DownloadTarget.h"
#include "update/UpdateNetwork.h"
#include "update/UpdateUrls.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkReply>
#include <QTemporaryFile>

namespace {
qint64 largestPackage = InstallerDownload::kLargestPackage;
}

void InstallerDownload::setLargestPackage(qint64 bytes) { largestPackage = bytes > 0 ? bytes : kLargestPackage; }

InstallerDownload::InstallerDownload(QObject* parent)
    : QObject(parent)
{
}

InstallerDownload::~InstallerDownload() { cancel(); }

bool InstallerDownload::start(const QUrl& url, const QString& folder, const QString& sha256)
{
    if (reply_ || !UpdateUrls::isAllowed(url) || !QFileInfo(folder).isDir())
        return false;
    folder_ = QDir(folder).absolutePath();
    name_ = DownloadTarget::fileNameFromUrl(url);
    sha256_ = sha256.trimmed().toLower();
    // Hidden, in the same folder, so that keeping it is a rename and never a copy.
    part_ = std::make_unique<QTemporaryFile>(folder_ + QStringLiteral("/.vorn-download-XXXXXX"));
    if (!part_->open()) {
        part_.reset();
        return false;
    }
    hash_.reset();
    received_ = 0;
    status_ = 0;
    writeFailed_ = false;
    saved_.clear();

    reply_ = UpdateNetwork::get(manager_, url);
    connect(reply_, &QNetworkReply::readyRead, this, &InstallerDownload::readAvailable);
    // Without a length from the server the total stays unknown to the end, even where the
    // network layer reports the final count as the total.
    QNetworkReply* reply = reply_;
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64 total) {
        const bool announced = reply->header(QNetworkRequest::ContentLengthHeader).isValid();
        emit ReceiveProgress(received, announced && total > 0 ? total : 0);
    });
    connect(reply_, &QNetworkReply::finished, this, &InstallerDownload::finish);
    return true;
}

void InstallerDownload::cancel()
{
    if (QNetworkReply* reply = reply_) {
        reply_ = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    part_.reset(); // removes the partial file
}

void InstallerDownload::readAvailable()
{
    if (!reply_ || !part_ || writeFailed_ || !reply_->isOpen())
        return;
    const QByteArray data = reply_->readAll();
    received_ += data.size();
    hash_.addData(data);
    if (received_ > largestPackage || part_->write(data) != data.size()) {
        writeFailed_ = true;
        reply_->abort();
    }
}

void InstallerDownload::finish()
{
    readAvailable();
    QNetworkReply* reply = reply_;
    if (!reply)
        return;
    reply_ = nullptr;
    reply->deleteLater();

    status_ = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    const bool complete = reply->error() == QNetworkReply::NoError && status_ == 200 && !writeFailed_
                          && (!length.isValid() || length.toLongLong() == received_);
    const Result result = complete ? keep() : Result::Failed;
    part_.reset(); // removes what was not kept
    emit DownloadComplete(result);
}

InstallerDownload::Result InstallerDownload::keep()
{
    const bool verified = !sha256_.isEmpty();
    if (verified && hash_.result().toHex() != sha256_.toLatin1())
        return Result::DigestMismatch;
    if (!part_->flush())
        return Result::Failed;
    // The rename refuses to replace an entry, so a name taken between the look and the
    // rename moves on to the next number instead of overwriting.
    QString name = DownloadTarget::freeName(folder_, name_);
    while (!name.isEmpty()) {
        const QString target = folder_ + QLatin1Char('/') + name;
        part_->setAutoRemove(false);
        if (part_->rename(target)) {
            saved_ = target;
            return verified ? Result::Verified : Result::Saved;
        }
        part_->setAutoRemove(true);
        if (!DownloadTarget::entryExists(folder_, name))
            return Result::Failed;
        name = DownloadTarget::freeName(folder_, name_);
    }
    return Result::Failed;
}
