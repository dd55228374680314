#pragma once
// A disk that fills up part-way through a write, for as long as the object lives. The file size
// limit holds for root too, whom a read-only folder does not stop. The signal the kernel sends
// for a write past the limit is left as it is: that the write fails with its reason rather
// than ending the test is Vorn's own doing (WholeFile::catchFileSizeSignal at start).

#include <sys/resource.h>

// Files written past `bytes` fail with "file too large" once Vorn catches the signal.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        m_set = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &m_old); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool set() const { return m_set; }

private:
    rlimit m_old{};
    bool m_set = false;
};
