#include "tests/support/NotAFile.h"

#include <QList>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {
std::atomic<bool> zeroLimited{false};

// Whether the main thread sleeps in open() or openat() now (x86-64 and arm64 numbers); /proc shows
// a system call only while the thread is blocked in it.
bool mainThreadSleepsInOpen()
{
    const QByteArray path = "/proc/self/task/" + QByteArray::number(::getpid()) + "/syscall";
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    ::close(fd);
    if (n <= 0)
        return false;
    const QByteArray number = QByteArray(text, n).split(' ').value(0);
#if defined(__x86_64__)
    return number == "2" || number == "257";
#elif defined(__aarch64__)
    return number == "56";
#else
    return false;
#endif
}
std::atomic<long long> zeroRead{0};
} // namespace

// Stands in for the C library's read within the test program (Qt finds this one first); it only
// looks at the descriptor while a ZeroReadLimit lives.
extern "C" ssize_t read(int fd, void* buffer, size_t count)
{
    using Read = ssize_t (*)(int, void*, size_t);
    static const auto real = reinterpret_cast<Read>(::dlsym(RTLD_NEXT, "read"));
    if (!real) {
        errno = ENOSYS;
        return -1;
    }
    if (zeroLimited.load()) {
        struct stat entry {};
        if (::fstat(fd, &entry) == 0 && S_ISCHR(entry.st_mode) && entry.st_rdev == makedev(1, 5)) {
            if (zeroRead.load() >= ZeroReadLimit::kLimit)
                return 0;
            const ssize_t n = real(fd, buffer, count);
            if (n > 0)
                zeroRead += n;
            return n;
        }
    }
    return real(fd, buffer, count);
}

ZeroReadLimit::ZeroReadLimit()
{
    zeroRead = 0;
    zeroLimited = true;
}

ZeroReadLimit::~ZeroReadLimit() { zeroLimited = false; }

NamedPipe::NamedPipe(const QString& path)
    : path_(path.toLocal8Bit())
{
    made_ = ::mkfifo(path_.constData(), 0600) == 0;
    if (!made_)
        return;
    writer_ = std::thread([this] {
        // A reader that closes between this open and the write makes the write fail with EPIPE;
        // the signal that comes with it stays blocked here, and goes with the thread.
        sigset_t pipeSignal;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
        while (!stop_.load()) {
            // Seen asleep in open() twice, some time apart: waiting for a writer, not passing.
            bool waiting = mainThreadSleepsInOpen();
            if (waiting) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                waiting = mainThreadSleepsInOpen();
            }
            // Opens only while a reader holds the pipe, or waits in its open.
            const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                if (waiting)
                    released_ = true;
                [[maybe_unused]] const ssize_t n = ::write(fd, "planted", 7);
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
}

NamedPipe::~NamedPipe()
{
    stop_ = true;
    if (writer_.joinable())
        writer_.join();
}
