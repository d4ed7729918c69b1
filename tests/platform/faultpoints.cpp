// Preloaded after libfiu's libraries, beside its POSIX failure points:
// - failure points for two calls of the settings store that libfiu's POSIX preload does not cover,
//   the link that puts a new file in place and the lock file's flock, enabled by name like
//   libfiu's own (the error is the point's failinfo, or else the commonest one for the call);
// - short reads and writes that stop at the first page, as on a disk that fails part of the way
//   through a file (libfiu's own reduce points cut the count by an amount no seed fixes);
// - a tally of the faults injected, every point's, written at exit to the file named by
//   FAULT_TALLY, so that a test knows its faults happened and how many.
#include <fiu.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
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
    if (count > page && fiu_fail("posix/io/rw/read/short"))
        count = page;
    return real(fd, buffer, count);
}

ssize_t write(int fd, const void *buffer, size_t count)
{
    static const auto real = next<ssize_t (*)(int, const void *, size_t)>("write");
    if (count > page && fiu_fail("posix/io/rw/write/short"))
        count = page;
    return real(fd, buffer, count);
}

int linkat(int fromFolder, const char *from, int toFolder, const char *to, int flags)
{
    static const auto real = next<int (*)(int, const char *, int, const char *, int)>("linkat");
    if (fiu_fail("posix/io/dir/linkat"))
        return fail(EIO);
    return real(fromFolder, from, toFolder, to, flags);
}

int flock(int fd, int operation)
{
    static const auto real = next<int (*)(int, int)>("flock");
    if (fiu_fail("posix/io/lock/flock"))
        return fail(ENOLCK);
    return real(fd, operation);
}

} // extern "C"
