// Loaded with LD_PRELOAD into a program under test: ends the process with SIGKILL (as
// a power cut or a killed program would) just before its n-th commit boundary, the
// n-th call of fsync, fdatasync, rename, renameat, renameat2, unlink or unlinkat, where
// n is FLOTTIX_KILL_AT. The headers that declare those functions are not included, so
// that these definitions are the only ones here. It stays in the process it was loaded
// into: the programs that process starts (the database server's client programs) run
// without it, so the n-th boundary is always the process's own.
#include <dlfcn.h>
#include <signal.h>
#include <stdlib.h>

namespace {

long calls = 0;

void Boundary()
{
    static const long at = [] {
        const char *text = getenv("FLOTTIX_KILL_AT");
        return text ? atol(text) : 0L;
    }();
    if (++calls == at)
        raise(SIGKILL);
}

// Before the program's own code runs, so its children get an environment without it.
__attribute__((constructor)) void LeaveChildrenAlone()
{
    unsetenv("LD_PRELOAD");
}

template<typename Function>
Function Real(const char *name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

#define FLOTTIX_PASS(name, params, args)                                                                     \
    extern "C" int name params                                                                               \
    {                                                                                                        \
        using Function = int(*) params;                                                                      \
        static const Function real = Real<Function>(#name);                                                  \
        Boundary();                                                                                          \
        return real args;                                                                                    \
    }

FLOTTIX_PASS(fsync, (int fd), (fd))
FLOTTIX_PASS(fdatasync, (int fd), (fd))
FLOTTIX_PASS(rename, (const char *from, const char *to), (from, to))
FLOTTIX_PASS(renameat, (int fromDir, const char *from, int toDir, const char *to), (fromDir, from, toDir, to))
FLOTTIX_PASS(renameat2, (int fromDir, const char *from, int toDir, const char *to, unsigned flags),
             (fromDir, from, toDir, to, flags))
FLOTTIX_PASS(unlink, (const char *path), (path))
FLOTTIX_PASS(unlinkat, (int dir, const char *path, int flags), (dir, path, flags))
