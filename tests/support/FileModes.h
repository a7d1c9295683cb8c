#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace hc::test {

// Root reads and writes whatever a file's mode says. For its lifetime this drops the
// capabilities that let it (overriding modes, and reading and searching folders) from the
// effective set of the calling thread, so a read-only file or folder is read-only for the
// test as it is for a user. Nothing changes for other users. The capabilities stay
// permitted and come back at the end.
class FileModesBind {
public:
    FileModesBind()
    {
        if (::geteuid() != 0) return;
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;
        if (::syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        dropped_ = ::syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~FileModesBind()
    {
        if (dropped_) ::syscall(SYS_capset, &header_, saved_);
    }
    FileModesBind(const FileModesBind&) = delete;
    FileModesBind& operator=(const FileModesBind&) = delete;

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool dropped_ = false;
};

}  // namespace hc::test
