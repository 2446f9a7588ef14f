#include "support/ForkedCheck.h"

#include "support/TestFiles.h"

#include <cstdio>
#include <set>

#ifdef __linux__

#include <cerrno>
#include <cstring>

#include <cstddef>
#include <cstdint>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The child writes one letter, S (skipped) or R (ran), then its text, into a pipe.
ForkedResult RunInChild(const std::function<std::string(bool& bSkip)>& body) {
    int fds[2];
    if (pipe(fds) != 0)
        return {false, "pipe: " + std::string(std::strerror(errno))};
    const pid_t pid = fork();
    if (pid < 0)
        return {false, "fork: " + std::string(std::strerror(errno))};
    if (pid == 0) {
        close(fds[0]);
        bool bSkip = false;
        std::string strText;
        // An exception becomes the report's text, so the parent sees a failure and the child does
        // not unwind into its copy of the test program.
        try {
            strText = body(bSkip);
        } catch (const std::exception& e) {
            strText = std::string("exception: ") + e.what();
        }
        // The letter is there even when the text is empty, so an empty report can only mean that
        // the child died early.
        const std::string strReport = (bSkip ? "S" : "R") + strText;
        const char* p = strReport.data();
        std::size_t n = strReport.size();
        while (n > 0) {
            const ssize_t nWritten = write(fds[1], p, n);
            if (nWritten <= 0)
                break;
            p += nWritten;
            n -= static_cast<std::size_t>(nWritten);
        }
        // Skips exit handlers and the flushing of stdio buffers copied from the parent, whose
        // contents would otherwise appear twice.
        _exit(0);
    }
    // While the parent held this end open, its read would never see the end of the pipe.
    close(fds[1]);
    std::string strReport;
    char buf[4096];
    ssize_t n = 0;
    // Read to the end before waitpid: a child with a report larger than the pipe holds blocks
    // until someone reads it.
    while ((n = read(fds[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR)) {
        if (n > 0)
            strReport.append(buf, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    if (strReport.empty())
        return {false, "the child ended without a report (status " + std::to_string(wstatus) + ")"};
    return {strReport[0] == 'S', strReport.substr(1)};
}

} // namespace

ForkedResult RunOnSmallTmpfs(const std::string& strFolder, int nKiB, const ForkedCheck& check) {
    return RunInChild([&](bool& bSkip) -> std::string {
        const std::string strOptions = "size=" + std::to_string(nKiB) + "k,mode=0755";
        // The order matters: a new namespace first, then its mounts made private, so that the
        // tmpfs does not spread back to the parent's.
        if (unshare(CLONE_NEWNS) != 0 ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", strFolder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, strOptions.c_str()) !=
                0) {
            bSkip = true;
            return "cannot mount a tmpfs here: " + std::string(std::strerror(errno));
        }
        return check();
    });
}

ForkedResult RunAsNobody(const ForkedCheck& check) {
    return RunInChild([&](bool& bSkip) -> std::string {
        constexpr id_t kNobody = 65534;
        if (geteuid() != kNobody &&
            (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
            bSkip = true;
            return "cannot become nobody here: " + std::string(std::strerror(errno));
        }
        return check();
    });
}

namespace {

// A seccomp filter that fails the file-system calls by name with EACCES and lets every
// other call through. The calls the filter must name differ between architectures.
bool DenyFileSystemCalls(std::string& strWhy) {
#if defined(__x86_64__)
    constexpr std::uint32_t kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
    constexpr std::uint32_t kArch = AUDIT_ARCH_AARCH64;
#else
    strWhy = "no seccomp filter for this architecture";
    return false;
#endif
    const long denied[] = {
#ifdef __NR_open
        __NR_open,    __NR_creat,    __NR_unlink,   __NR_rename,    __NR_mkdir,   __NR_rmdir,
#endif
        __NR_openat,  __NR_unlinkat, __NR_renameat, __NR_renameat2, __NR_mkdirat, __NR_truncate,
#ifdef __NR_openat2
        __NR_openat2,
#endif
    };
    std::vector<sock_filter> filter = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    };
    for (const long nr : denied) {
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(nr), 0, 1));
        filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EACCES));
    }
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0) {
        strWhy = "cannot install a seccomp filter here: " + std::string(std::strerror(errno));
        return false;
    }
    return true;
}

} // namespace

ForkedResult RunWithoutFileSystemCalls(const ForkedCheck& check) {
    return RunInChild([&](bool& bSkip) -> std::string {
        std::string strWhy;
        if (!DenyFileSystemCalls(strWhy)) {
            bSkip = true;
            return strWhy;
        }
        if (const int fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); fd >= 0) {
            close(fd);
            return "a file still opens under the filter";
        }
        return check();
    });
}

#else

ForkedResult RunOnSmallTmpfs(const std::string&, int, const ForkedCheck&) {
    return {true, "a tmpfs of its own needs Linux"};
}

ForkedResult RunAsNobody(const ForkedCheck&) {
    return {true, "needs Linux"};
}

ForkedResult RunWithoutFileSystemCalls(const ForkedCheck&) {
    return {true, "needs Linux"};
}

#endif

ForkedResult RunWritesOnAFullDisk(const std::string& strFolder,
                                  const std::function<std::string(const std::string&)>& write) {
    return RunOnSmallTmpfs(strFolder, 64, [&]() -> std::string {
        const std::string old = strFolder + "/old.txt";
        const std::string oldText(1000, 'o');
        std::FILE* pOld = std::fopen(old.c_str(), "wb");
        // fclose is checked as well, because buffered bytes may reach the disk only then.
        if (pOld == nullptr || std::fwrite(oldText.data(), 1, oldText.size(), pOld) != 1000 ||
            std::fclose(pOld) != 0)
            return "cannot write old.txt";
        // Both conditions are checked after each write, so a failed new.txt must leave neither
        // itself nor a temporary file.
        for (const std::string& out : {old, strFolder + "/new.txt"}) {
            if (const std::string strWrong = write(out); !strWrong.empty())
                return out + ": " + strWrong;
            if (ReadText(old) != oldText)
                return "old.txt lost its bytes";
            if (FileNames(strFolder) != std::set<std::string>{"old.txt"})
                return "files left behind next to old.txt";
        }
        return "";
    });
}
