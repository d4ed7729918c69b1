// Preloaded after libfiu's libraries, beside its POSIX failure points:
// - a failure point for a call of the settings store that libfiu's POSIX preload does not cover,
//   the lock file's flock, enabled by name like libfiu's own (the error is the point's failinfo,
//   or else the commonest one for the call);
// - short reads and writes that stop at the first page, as on a disk that fails part of the way
//   through a file (libfiu's own reduce points cut the count by an amount no seed fixes);
// - a kill at a chosen moment: FAULT_KILL_AT=rename:3 has the process send itself SIGKILL in place
//   of its third rename, as if killed from outside just then (open, read, write, fsync, close,
//   rename, unlink and flock are counted);
// - a tally of the faults injected, every point's, written at exit to the file named by
//   FAULT_TALLY, so that a test knows its faults happened and how many.
#include <fiu.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

template<typename Function>
Function next(const char *name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

constexpr size_t page = 4096;

std::atomic<long> injected { 0 };

int fail(int fallback)
{
    const auto info = reinterpret_cast<std::intptr_t>(fiu_failinfo());
    errno = info != 0 ? int(info) : fallback;
    return -1;
}

struct Tally
{
    Tally() = default;
    Tally(const Tally &) = delete;
    Tally &operator=(const Tally &) = delete;
    ~Tally()
    {
        const char *path = std::getenv("FAULT_TALLY");
        if (path == nullptr)
            return;
        // Through stdio, whose own calls to the system do not pass libfiu's failure points.
        std::FILE *out = std::fopen(path, "we");
        if (out == nullptr)
            return;
        std::fprintf(out, "%ld\n", injected.load());
        std::fclose(out);
    }
} tally;

// Allocates nothing: it runs inside calls made before main.
struct KillAt
{
    char call[16] = {};
    long count = 0;
    std::atomic<long> seen { 0 };

    KillAt()
    {
        const char *at = std::getenv("FAULT_KILL_AT");
        const char *colon = at != nullptr ? std::strchr(at, ':') : nullptr;
        if (colon == nullptr || size_t(colon - at) >= sizeof(call))
            return;
        std::memcpy(call, at, size_t(colon - at));
        count = std::strtol(colon + 1, nullptr, 10);
    }
};

void killAt(const char *call)
{
    static KillAt at;
    if (at.count > 0 && std::strcmp(call, at.call) == 0
        && at.seen.fetch_add(1, std::memory_order_relaxed) + 1 == at.count)
        ::kill(::getpid(), SIGKILL);
}

using OpenCall = int (*)(const char *, int, ...);

// The mode argument is there only when the flags create a file.
bool takesMode(int flags)
{
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
}

} // namespace

extern "C" {

// Every failure point asks libfiu here, libfiu's POSIX preload included: it comes first.
int fiu_fail(const char *name)
{
    static const auto real = next<int (*)(const char *)>("fiu_fail");
    const int failed = real(name);
    if (failed != 0)
        injected.fetch_add(1, std::memory_order_relaxed);
    return failed;
}

ssize_t read(int fd, void *buffer, size_t count)
{
    static const auto real = next<ssize_t (*)(int, void *, size_t)>("read");
    killAt("read");
    if (count > page && fiu_fail("posix/io/rw/read/short"))
        count = page;
    return real(fd, buffer, count);
}

ssize_t write(int fd, const void *buffer, size_t count)
{
    static const auto real = next<ssize_t (*)(int, const void *, size_t)>("write");
    killAt("write");
    if (count > page && fiu_fail("posix/io/rw/write/short"))
        count = page;
    return real(fd, buffer, count);
}

// The call shares its name with <fcntl.h>'s struct flock, which is no concern here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
int flock(int fd, int operation)
{
    static const auto real = next<int (*)(int, int)>("flock");
    killAt("flock");
    if (fiu_fail("posix/io/lock/flock"))
        return fail(ENOLCK);
    return real(fd, operation);
}
#pragma GCC diagnostic pop

int open(const char *path, int flags, ...)
{
    static const auto real = next<OpenCall>("open");
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = takesMode(flags) ? va_arg(arguments, mode_t) : 0;
    va_end(arguments);
    killAt("open");
    return real(path, flags, mode);
}

int open64(const char *path, int flags, ...)
{
    static const auto real = next<OpenCall>("open64");
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = takesMode(flags) ? va_arg(arguments, mode_t) : 0;
    va_end(arguments);
    killAt("open");
    return real(path, flags, mode);
}

int fsync(int fd)
{
    static const auto real = next<int (*)(int)>("fsync");
    killAt("fsync");
    return real(fd);
}

int close(int fd)
{
    static const auto real = next<int (*)(int)>("close");
    killAt("close");
    return real(fd);
}

int rename(const char *from, const char *to)
{
    static const auto real = next<int (*)(const char *, const char *)>("rename");
    killAt("rename");
    return real(from, to);
}

int unlink(const char *path)
{
    static const auto real = next<int (*)(const char *)>("unlink");
    killAt("unlink");
    return real(path);
}

} // extern "C"
