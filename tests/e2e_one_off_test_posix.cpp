// The one-off end-to-end runs of POSIX systems alone.
#include "files.h"
#include "harness.h"
#include "read_back.h"
#include "table.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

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

// An argument nearly the longest, three bytes in four to be escaped on a
// terminal (416 KiB escaped), under a data limit that leaves no pages for
// its escaped form nor for the line: the line is made on the stack a
// kilobyte at a time, and the terminal shows it whole, reading back as
// the name. A window of 1,024 bytes starts at a different place of the
// name's period each time.
TEST(Terminal, NameWithNoMemoryToEscapeItIn)
{
    const std::string missing = sink_missing(Sink::TightData);
    if (!missing.empty())
        GTEST_SKIP() << missing;
    const TempDir dir;
    ASSERT_TRUE(dir.ok());
    Launch l;
    const std::string name = repeated(std::string(3, '\x1B') + "a", 32767);
    l.args = {name};
    l.out = Sink::TightData;
    l.err = Sink::Terminal;
    const Result r = run_child(dir.path(), l);
    expect_exit(r, 0);
    const std::string before = "KESTRUM: Can't open ";
    const std::string after = " for reading\r\n";
    const std::string shown = repeated(repeated("\\033", 3) + "a", 32767);
    expect_bytes("the terminal", r.terminal, before + shown + after);
    if (r.terminal.size() >= before.size() + after.size())
        expect_bytes("the shown name, read back,",
                     read_back(r.terminal.substr(before.size(),
                                                 r.terminal.size() - before.size() - after.size())),
                     name);
}

} // namespace
