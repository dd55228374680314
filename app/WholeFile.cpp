#include "app/WholeFile.h"

#include <QSaveFile>

#include <csignal>

namespace WholeFile {

namespace {
// The write that crossed the limit fails with EFBIG all the same; there is nothing to do here.
void fileSizeExceeded(int) {}
} // namespace

void ignoreFileSizeSignal()
{
    struct sigaction action {};
    action.sa_handler = fileSizeExceeded;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGXFSZ, &action, nullptr);
}

QString write(const QString& path, const QByteArray& bytes, const std::function<bool()>& mayReplace)
{
    QSaveFile file(path);
    // Unbuffered, so a disk that fills part-way is seen here: a buffered write that fails while
    // commit() flushes it is not reported, and the cut file would take the old one's place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    qint64 done = 0;
    while (done < bytes.size()) {
        // A short write says nothing of why; the next one fails with the reason (disk full,
        // file too large).
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) {
            const QString reason = file.errorString();
            file.cancelWriting();
            return reason;
        }
        done += n;
    }
    if (mayReplace && !mayReplace()) {
        file.cancelWriting();
        return QStringLiteral("The file was changed while it was being saved.");
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

} // namespace WholeFile
