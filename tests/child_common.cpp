// What the POSIX and Windows sides of running the tool share: which
// kestrum runs, and how.
#include "child.h"

#include "kestrum_runner.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The environment's setting, else this build's own.
std::string setting(const char *name, const std::string &build_default)
{
    // An empty variable counts as unset, so a runner built in as the default cannot be switched
    // off by setting KESTRUM_RUNNER to nothing.
    const char *v = std::getenv(name);
    return v != nullptr && *v != '\0' ? v : build_default;
}

} // namespace

std::string kestrum_bin()
{
    return setting("KESTRUM_BIN", this_builds_kestrum());
}

// When the list is empty, the POSIX run_child executes the binary itself; otherwise it executes
// the first word and passes the rest ahead of the binary.
std::vector<std::string> kestrum_runner()
{
    std::vector<std::string> words;
    const std::string list = setting("KESTRUM_RUNNER", KESTRUM_RUNNER);
    for (std::size_t from = 0; from < list.size();) {
        // Without a further semicolon find returns npos, which min cuts to the list's size; "a;;b"
        // yields "a" and "b", the empty word being skipped.
        const std::size_t end = std::min(list.find(';', from), list.size());
        if (end > from)
            words.push_back(list.substr(from, end - from));
        from = end + 1;
    }
    return words;
}

RunnerKind runner_kind()
{
    const std::string name = setting("KESTRUM_RUNNER_KIND", KESTRUM_RUNNER_KIND);
    if (name == "native")
        return RunnerKind::Native;
    if (name == "qemu")
        return RunnerKind::Qemu;
    if (name == "loader")
        return RunnerKind::Loader;
    std::fprintf(stderr, "KESTRUM_RUNNER_KIND=%s: not native, qemu or loader\n", name.c_str());
    std::exit(2);
}
