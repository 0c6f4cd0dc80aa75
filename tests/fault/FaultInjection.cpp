// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/fault/FaultInjection.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Wraps the C library's open, write, fsync, fdatasync, close, rename and link calls. Once a folder
// is armed, each call on a path under that folder, or on a descriptor opened there, is counted,
// and the chosen call fails with the given errno instead of running. Arming comes either from the
// environment in the load-time constructor or from the bh_fault_arm calls, and both reset the
// count. A counted open marks its descriptor in a table, which write, fsync, fdatasync and close
// consult; close clears the mark, and descriptors at or above maxTracked are never marked.
constexpr int maxTracked = 65536;

// Plain data only: loaded by LD_PRELOAD, the library is armed from its constructor, which may
// run before or after the dynamic initialisers of this file and is called into by other
// libraries' start-up code.
std::mutex folderLock;
// bh_fault_arm writes at most sizeof folder - 2 characters of text, so the appended slash and the
// terminator always fit.
char folder[4096]; // with a trailing slash; empty: nothing is counted
size_t folderLength = 0;
// calls counts every counted call since the last arm; failAt is the 1-based call to fail, where 0
// means none; fired records that a failure was injected; onwards makes every call from failAt on
// fail.
std::atomic<long> calls { 0 };
std::atomic<long> failAt { 0 };
std::atomic<int> failWith { 0 };
std::atomic<bool> fired { false };
std::atomic<bool> onwards { false };
// One flag per descriptor number, set when a counted open under the folder succeeds.
std::atomic<bool> tracked[maxTracked];

// Looks up the next definition of name after this library, so each wrapper reaches the real libc
// function rather than itself.
template <typename F> F real(const char* name) { return reinterpret_cast<F>(dlsym(RTLD_NEXT, name)); }

// Relative paths are joined to the working directory and then compared as plain text. Example with
// folder "/tmp/f/" (length 7): "/tmp/f" (length 6) matches as the folder itself, "/tmp/f/x"
// matches as a prefix, and "/tmp/fx" fails because its seventh character is x, not a slash.
bool underFolder(const char* path)
{
    if (!path) return false;
    // The lock keeps the folder text from changing under a concurrent bh_fault_arm while it is
    // compared.
    const std::lock_guard lock(folderLock);
    if (folderLength == 0) return false;
    char full[8192];
    if (path[0] == '/') {
        std::snprintf(full, sizeof full, "%s", path);
    } else {
        char cwd[4096];
        if (!getcwd(cwd, sizeof cwd)) return false;
        std::snprintf(full, sizeof full, "%s/%s", cwd, path);
    }
    const size_t length = std::strlen(full);
    // The folder itself (an O_TMPFILE open names it) or anything below it.
    if (length + 1 == folderLength) return std::strncmp(full, folder, length) == 0;
    return length >= folderLength && std::strncmp(full, folder, folderLength) == 0;
}

bool isTracked(int fd) { return fd >= 0 && fd < maxTracked && tracked[fd].load(); }
void track(int fd, bool on)
{
    if (fd >= 0 && fd < maxTracked) tracked[fd].store(on);
}

// Counts one call; true when it is the one to fail, with errno set.
bool failNow(const char* call = "")
{
    // Every call that reaches here counts, failing or not, so the count after an unarmed run is
    // the number of points at which a failure can be injected.
    const long n = ++calls;
    if (std::getenv("BH_FAULT_TRACE")) std::fprintf(stderr, "fault call %ld: %s\n", n, call);
    const long at = failAt.load();
    // Example with failAt 3: calls 1 and 2 pass and call 3 fails. Later calls pass, unless onwards
    // is set, in which case every call from 3 on fails.
    if (at == 0 || n < at || (n > at && !onwards.load())) return false;
    fired = true;
    errno = failWith.load();
    return true;
}

// The three known names map to their errno values and a missing name gives ENOSPC; any other text
// is read as a number, so an unrecognised word gives 0.
int errorNamed(const char* name)
{
    if (!name) return ENOSPC;
    if (std::strcmp(name, "EIO") == 0) return EIO;
    if (std::strcmp(name, "EROFS") == 0) return EROFS;
    if (std::strcmp(name, "ENOSPC") == 0) return ENOSPC;
    return std::atoi(name);
}

// Runs when the library loads. Without BH_FAULT_FOLDER nothing is armed and every call passes
// uncounted; without BH_FAULT_AT it arms with 0, which counts calls but fails none.
__attribute__((constructor)) void fromEnvironment()
{
    const char* at = std::getenv("BH_FAULT_AT");
    const char* where = std::getenv("BH_FAULT_FOLDER");
    const char* rest = std::getenv("BH_FAULT_ONWARDS");
    const auto arm = rest && std::strcmp(rest, "1") == 0 ? bh_fault_arm_from : bh_fault_arm;
    if (where) arm(where, at ? std::atol(at) : 0, errorNamed(std::getenv("BH_FAULT_ERRNO")));
}

// O_TMPFILE includes the O_DIRECTORY bit, so it is tested as the whole mask. These are the two
// cases in which open is passed a mode argument.
bool wantsMode(int flags) { return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE; }

// The mode that follows the flags, which the caller passes only when the open may create a file.
mode_t modeOf(int flags, va_list args) { return wantsMode(flags) ? va_arg(args, mode_t) : 0; }

int openCounted(int opened)
{
    if (opened >= 0) track(opened, true);
    return opened;
}

// A disk that stays full or read-only still reads: from the chosen call on, opens for reading
// pass uncounted.
bool countsOpen(int flags)
{
    const bool reads = (flags & O_ACCMODE) == O_RDONLY && !wantsMode(flags);
    // In onwards mode, once the count has reached failAt - 1, read-only opens pass uncounted,
    // while every open that may write or create is still counted and fails. With failAt 1 this
    // holds from the very first call.
    return !(reads && onwards.load() && calls.load() >= failAt.load() - 1);
}

template <typename Open> int openThrough(const char* path, int flags, Open&& open)
{
    // The open is counted before the real one runs, so an injected failure creates nothing, and
    // only a successful counted open marks its descriptor.
    if (!underFolder(path) || !countsOpen(flags)) return open();
    if (failNow("open")) return -1;
    return openCounted(open());
}

} // namespace

extern "C" {

// A null or empty folder leaves folderLength at 0, which makes underFolder match nothing and so
// disarms counting.
void bh_fault_arm(const char* where, long at, int error)
{
    {
        const std::lock_guard lock(folderLock);
        std::snprintf(folder, sizeof folder - 1, "%s", where ? where : "");
        folderLength = std::strlen(folder);
        if (folderLength > 0 && folder[folderLength - 1] != '/') folder[folderLength++] = '/';
        folder[folderLength] = '\0';
    }
    calls = 0;
    failAt = at;
    failWith = error;
    fired = false;
    onwards = false;
}

void bh_fault_arm_from(const char* where, long at, int error)
{
    bh_fault_arm(where, at, error);
    // onwards is set after bh_fault_arm has cleared it, so these two calls must stay in this
    // order.
    onwards = true;
}

long bh_fault_calls(void) { return calls.load(); }
int bh_fault_fired(void) { return fired.load() ? 1 : 0; }

// The mode is read from the variadic arguments only when the flags say one was passed, and is
// forwarded to the real call (0 otherwise).
#define BH_OPEN_LIKE(name)                                                                                             \
    int name(const char* path, int flags, ...)                                                                         \
    {                                                                                                                  \
        va_list args;                                                                                                  \
        va_start(args, flags);                                                                                         \
        const mode_t mode = modeOf(flags, args);                                                                       \
        va_end(args);                                                                                                  \
        static const auto next = real<int (*)(const char*, int, ...)>(#name);                                          \
        return openThrough(path, flags, [&] { return next(path, flags, mode); });                                      \
    }

// A relative path against a directory descriptor other than AT_FDCWD passes uncounted, because
// underFolder resolves relative paths against the working directory only.
#define BH_OPENAT_LIKE(name)                                                                                           \
    int name(int dirfd, const char* path, int flags, ...)                                                              \
    {                                                                                                                  \
        va_list args;                                                                                                  \
        va_start(args, flags);                                                                                         \
        const mode_t mode = modeOf(flags, args);                                                                       \
        va_end(args);                                                                                                  \
        static const auto next = real<int (*)(int, const char*, int, ...)>(#name);                                     \
        if (dirfd != AT_FDCWD && path && path[0] != '/') return next(dirfd, path, flags, mode);                        \
        return openThrough(path, flags, [&] { return next(dirfd, path, flags, mode); });                               \
    }

BH_OPEN_LIKE(open)
BH_OPEN_LIKE(open64)
BH_OPENAT_LIKE(openat)
BH_OPENAT_LIKE(openat64)

int __open_2(const char* path, int flags) { return open(path, flags); }
// The fortified entry points take no mode and go through the open wrappers, so they are counted
// the same way.
int __open64_2(const char* path, int flags) { return open64(path, flags); }

// Only descriptors marked by a counted open can fail here, so writes to other files never move the
// count.
ssize_t write(int fd, const void* buffer, size_t size)
{
    static const auto next = real<ssize_t (*)(int, const void*, size_t)>("write");
    if (isTracked(fd) && failNow("write")) return -1;
    return next(fd, buffer, size);
}

int fsync(int fd)
{
    static const auto next = real<int (*)(int)>("fsync");
    if (isTracked(fd) && failNow("fsync")) return -1;
    return next(fd);
}

int fdatasync(int fd)
{
    static const auto next = real<int (*)(int)>("fdatasync");
    if (isTracked(fd) && failNow("fdatasync")) return -1;
    return next(fd);
}

int close(int fd)
{
    static const auto next = real<int (*)(int)>("close");
    // The mark is read and then cleared before the real close, so a descriptor number reused by a
    // later open starts unmarked.
    const bool counted = isTracked(fd);
    track(fd, false);
    // A failed close still releases the descriptor, as the kernel's does.
    const int result = next(fd);
    // The injected failure is returned after the real close, so the descriptor is gone even when
    // -1 comes back.
    if (counted && failNow("close")) return -1;
    return result;
}

int rename(const char* from, const char* to)
{
    static const auto next = real<int (*)(const char*, const char*)>("rename");
    // Counted when either name lies under the folder, so moving a file into or out of it can fail
    // too.
    if ((underFolder(to) || underFolder(from)) && failNow("rename")) return -1;
    return next(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to)
{
    static const auto next = real<int (*)(int, const char*, int, const char*)>("renameat");
    if ((underFolder(to) || underFolder(from)) && failNow("renameat")) return -1;
    return next(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags)
{
    static const auto next = real<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    if ((underFolder(to) || underFolder(from)) && failNow("renameat2")) return -1;
    return next(fromDir, from, toDir, to, flags);
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags)
{
    static const auto next = real<int (*)(int, const char*, int, const char*, int)>("linkat");
    // Counted only when the new name lies under the folder; where the source lies does not matter.
    if (underFolder(to) && failNow("linkat")) return -1;
    return next(fromDir, from, toDir, to, flags);
}

} // extern "C"
