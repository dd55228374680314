#include "tests/support/NotAFile.h"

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
            // Opens only while a reader holds the pipe, or waits in its open.
            const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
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
