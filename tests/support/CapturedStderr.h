#pragma once

#include <QByteArray>
#include <QString>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <cstdio>

namespace hc::test {

// Everything written to standard error (file descriptor 2) while it lives, for tests of what
// the program tells the person who supports it there. The former stderr comes back at the end.
class CapturedStderr {
public:
    CapturedStderr()
    {
        std::fflush(stderr);
        saved_ = ::dup(2);
        file_ = ::memfd_create("captured-stderr", MFD_CLOEXEC);
        if (saved_ >= 0 && file_ >= 0) ::dup2(file_, 2);
    }
    ~CapturedStderr()
    {
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, 2);
            ::close(saved_);
        }
        if (file_ >= 0) ::close(file_);
    }
    CapturedStderr(const CapturedStderr&) = delete;
    CapturedStderr& operator=(const CapturedStderr&) = delete;

    QString text() const
    {
        std::fflush(stderr);
        QByteArray bytes;
        char buffer[4096];
        ssize_t n;
        off_t at = 0;
        while ((n = ::pread(file_, buffer, sizeof buffer, at)) > 0) {
            bytes.append(buffer, n);
            at += n;
        }
        return QString::fromLocal8Bit(bytes);
    }

private:
    int saved_ = -1;
    int file_ = -1;
};

}  // namespace hc::test
