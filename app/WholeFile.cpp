#include "app/WholeFile.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace WholeFile {

namespace {
// The write that crossed the limit fails with EFBIG all the same; there is nothing to do here.
void fileSizeExceeded(int) {}

// What a file system entry is, when it is not a file that can be read.
QString notAFile(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("It is a folder, not a file.");
    if (S_ISFIFO(mode))
        return QStringLiteral("It is a named pipe (FIFO), not a file.");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("It is a device, not a file.");
    if (S_ISSOCK(mode))
        return QStringLiteral("It is a socket, not a file.");
    return QStringLiteral("It is not a file.");
}

std::optional<QByteArray> fail(QString* why, const QString& reason)
{
    if (why)
        *why = reason;
    return std::nullopt;
}

// Closes the descriptor however the read ends.
class Descriptor {
public:
    explicit Descriptor(int fd)
        : fd_(fd)
    {
    }
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};
} // namespace

void catchFileSizeSignal()
{
    struct sigaction action {};
    action.sa_handler = fileSizeExceeded;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGXFSZ, &action, nullptr);
}

QString sizeText(qint64 bytes)
{
    constexpr qint64 kKilo = 1024;
    // A rounded figure would name a limit that a refused file can be under.
    if (bytes < 16 * kKilo || bytes % kKilo != 0)
        return QStringLiteral("%1 bytes").arg(bytes);
    if (bytes % (kKilo * kKilo) == 0)
        return QStringLiteral("%1 MB").arg(bytes / (kKilo * kKilo));
    return QStringLiteral("%1 KB").arg(bytes / kKilo);
}

namespace {
// The descriptor of the regular file at `path`, opened for reading and never waiting for a
// pipe's writer, with what fstat says of it; -1, with the reason in *why, otherwise.
int regularDescriptor(const QString& path, struct stat* opened, QString* why)
{
    // Without O_NONBLOCK, opening a named pipe waits until something opens it for writing.
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        // A socket cannot be opened at all; say what it is rather than the system's word for it.
        struct stat entry {};
        if (error == ENXIO && ::stat(name.constData(), &entry) == 0 && !S_ISREG(entry.st_mode))
            fail(why, notAFile(entry.st_mode));
        else
            fail(why, qt_error_string(error));
        return -1;
    }
    const bool stated = ::fstat(fd, opened) == 0;
    const int error = errno;
    if (stated && S_ISREG(opened->st_mode))
        return fd;
    ::close(fd);
    fail(why, stated ? notAFile(opened->st_mode) : qt_error_string(error));
    return -1;
}

// The bytes of a regular file, up to `largest`; with refuseLonger, a longer file is refused, else
// only its first `largest` bytes are read.
std::optional<QByteArray> readRegular(const QString& path, qint64 largest, bool refuseLonger, QString* why)
{
    struct stat opened {};
    const Descriptor fd(regularDescriptor(path, &opened, why));
    if (fd.get() < 0)
        return std::nullopt;
    const QString tooLarge =
        QStringLiteral("It is larger than such a file can be (at most %1).").arg(sizeText(largest));
    if (refuseLonger && opened.st_size > largest)
        return fail(why, tooLarge);
    // Room for the size the file has now and one byte more, so that a file that grew meanwhile
    // is seen; more only as it keeps growing, never past one byte beyond the largest.
    const qint64 wanted = refuseLonger ? largest + 1 : largest;
    QByteArray bytes(qsizetype(std::min<qint64>(opened.st_size + 1, wanted)), Qt::Uninitialized);
    qint64 done = 0;
    while (done < wanted) {
        if (done == bytes.size())
            bytes.resize(qsizetype(std::min(wanted, done * 2)));
        const ssize_t n = ::read(fd.get(), bytes.data() + done, std::size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(why, qt_error_string(errno));
        if (n == 0)
            break;
        done += n;
    }
    if (done > largest)
        return fail(why, tooLarge);
    bytes.truncate(qsizetype(done));
    bytes.squeeze();
    return bytes;
}
} // namespace

std::optional<QByteArray> read(const QString& path, qint64 largest, QString* why)
{
    return readRegular(path, largest, true, why);
}

std::optional<QByteArray> readFirst(const QString& path, qint64 count, QString* why)
{
    return readRegular(path, count, false, why);
}

bool openRegular(const QString& path, QFile& file, QString* why)
{
    struct stat opened {};
    const int fd = regularDescriptor(path, &opened, why);
    if (fd < 0)
        return false;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        fail(why, file.errorString());
        return false;
    }
    return true;
}

QString write(const QString& path, const QByteArray& bytes, const std::function<bool()>& mayReplace)
{
    // QSaveFile follows a link and renames the new file over what it leads to: over a device (a
    // link to /dev/zero, written by root) that would replace the device itself.
    struct stat existing {};
    if (::stat(QFile::encodeName(path).constData(), &existing) == 0 && !S_ISREG(existing.st_mode))
        return notAFile(existing.st_mode);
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
