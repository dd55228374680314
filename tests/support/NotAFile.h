#pragma once
// Entries of the file system that are not files, made so that a reader that mistakes one for a
// file fails its test instead of hanging it or eating the machine's memory.
//
// NamedPipe: a FIFO. While it lives, a helper thread opens the pipe's writing end whenever a
// reader holds it open, writes a few bytes and closes it again: a reader that opened the pipe the
// blocking way gets those bytes and the end of the file rather than waiting for ever, and
// releasedAWaitingOpen() tells that the program's main thread was found asleep in open().
// ZeroReadLimit: while it lives, reading /dev/zero ends (as at the end of a file) after 1 MB, so
// a reader without a size limit gets a megabyte of zeros rather than all the memory there is.

#include <QByteArray>
#include <QString>

#include <atomic>
#include <thread>

class NamedPipe {
public:
    explicit NamedPipe(const QString& path);
    ~NamedPipe();
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;
    bool made() const { return made_; }
    bool releasedAWaitingOpen() const { return released_.load(); }

private:
    QByteArray path_;
    bool made_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<bool> released_{false};
    std::thread writer_;
};

class ZeroReadLimit {
public:
    static constexpr long long kLimit = 1 << 20;
    ZeroReadLimit();
    ~ZeroReadLimit();
    ZeroReadLimit(const ZeroReadLimit&) = delete;
    ZeroReadLimit& operator=(const ZeroReadLimit&) = delete;
};
