// Loaded into programs run by qemu-user: see CMakeLists.txt beside this file for why.
#include <cerrno>
#include <cstdarg>
#include <dlfcn.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {
constexpr long pidfdIdType = 3; // P_PIDFD, which older headers lack
}

extern "C" long syscall(long number, ...) noexcept
{
    // Six arguments at most; reading more than the caller passed is what libc's own wrapper does.
    va_list list;
    va_start(list, number);
    long arguments[6];
    for (long &argument : arguments)
        argument = va_arg(list, long);
    va_end(list);
    if (number == SYS_waitid && arguments[0] == pidfdIdType) {
        errno = EINVAL;
        return -1;
    }
    using Syscall = long (*)(long, ...);
    static const auto next = reinterpret_cast<Syscall>(dlsym(RTLD_NEXT, "syscall"));
    return next(
        number, arguments[0], arguments[1], arguments[2], arguments[3], arguments[4], arguments[5]);
}

// A program of the emulated architecture that the kernel cannot start goes through the emulator,
// as a binfmt registration would have it; the environment keeps this library preloaded there.
extern "C" int execve(const char *path, char *const argv[], char *const envp[]) noexcept
{
    using Execve = int (*)(const char *, char *const[], char *const[]);
    static const auto next = reinterpret_cast<Execve>(dlsym(RTLD_NEXT, "execve"));
    next(path, argv, envp);
    if (errno != ENOEXEC)
        return -1;
    std::vector<char *> emulated { const_cast<char *>(TOVARIN_EMULATOR), const_cast<char *>(path) };
    for (char *const *argument = argv[0] ? argv + 1 : argv; *argument; ++argument)
        emulated.push_back(*argument);
    emulated.push_back(nullptr);
    next(TOVARIN_EMULATOR, emulated.data(), envp);
    errno = ENOEXEC;
    return -1;
}

extern "C" int execv(const char *path, char *const argv[]) noexcept
{
    return execve(path, argv, environ);
}
