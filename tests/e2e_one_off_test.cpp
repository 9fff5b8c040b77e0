// The end-to-end runs that no row of e2e_test.cpp describes, each set up
// by hand: another program name, a user the file refuses, a console line
// longer than the console is wide.
#include "files.h"
#include "harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

TEST(Usage, NamesTheToolWhateverItsName)
{
    if (runner_kind() == RunnerKind::Native && !kestrum_runner().empty())
        GTEST_SKIP()
            << "KESTRUM_RUNNER_KIND does not say how KESTRUM_RUNNER is given a program name";
    const TempDir dir;
    ASSERT_TRUE(dir.ok());
    Launch l;
    l.argv0 = WINDOWS ? "C:\\Tools\\renamed-probe.exe" : "/usr/local/bin/renamed-probe";
    const Result r = run_child(dir.path(), l);
    expect_exit(r, 2);
    expect_bytes("stdout", r.out, "");
    expect_bytes("stderr", r.err, sent(USAGE));
}

#ifndef _WIN32
// Permission bits do not stop a read on Windows.
TEST(Permissions, UnreadableFileFailsToOpen)
{
    // nobody may not be able to reach the build tree (a checkout in root's
    // 0700 home, say), so it runs a copy from the world-readable test folder.
    const TempDir dir;
    ASSERT_TRUE(dir.ok());
    chmod(dir.path().c_str(), 0755);
    ASSERT_TRUE(write_file(dir / "small.tga", tga(16, 16, 24)));
    ASSERT_TRUE(write_file(dir / "secret.tga", tga(3, 3, 24)));
    chmod((dir / "secret.tga").c_str(), 0);
    Launch control;
    control.bin = dir / "kestrum-copy";
    ASSERT_TRUE(copy_executable(kestrum_bin(), control.bin));
    control.args = {"small.tga"};
    control.unprivileged = true;
    const Result c = run_child(dir.path(), control);
    if (c.status == CANNOT_DROP_ROOT)
        GTEST_SKIP() << "cannot drop root privileges to test permission bits";
    if (c.status == CANNOT_REACH_BINARY)
        GTEST_SKIP() << "nobody cannot reach the temporary folder " << dir.path()
                     << " (set TMPDIR to a world-searchable one)";
    // The same user reads a readable file in the same folder...
    expect_exit(c, 1);
    expect_bytes("stdout", c.out, sent("small.tga is small tgafile (16,16)"));
    // ...so it is the file's own bits that refuse this one.
    Launch secret = control;
    secret.args = {"secret.tga"};
    const Result r = run_child(dir.path(), secret);
    expect_exit(r, 0);
    expect_bytes("stderr", r.err, sent("KESTRUM: Can't open secret.tga for reading"));
}
#endif

#ifdef _WIN32
// Nearly the most that a command line holds, with room for the programs'
// paths: each is one UTF-16 unit that shows as eight bytes, <U+202E>.
// The console wraps the line at its width; the whole of it is there.
TEST(Console, MostBidiControlsShowWhole)
{
    const TempDir dir;
    ASSERT_TRUE(dir.ok());
    Launch l;
    l.args = {repeated("\u202E", 30000)};
    l.out = Sink::File;
    l.err = Sink::Terminal;
    const Result r = run_child(dir.path(), l);
    expect_exit(r, 0);
    std::string unwrapped = r.terminal;
    unwrapped.erase(std::remove_if(unwrapped.begin(), unwrapped.end(),
                                   [](char c) { return c == '\r' || c == '\n'; }),
                    unwrapped.end());
    expect_bytes("the console", unwrapped,
                 "KESTRUM: Can't open " + repeated("<U+202E>", 30000) + " for reading");
}
#endif

} // namespace
