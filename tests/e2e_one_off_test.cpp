// The end-to-end runs that no row of e2e_test.cpp describes, each set up
// by hand: another program name; on POSIX a user the file refuses
// (e2e_one_off_test_posix.cpp), on Windows a console line longer than the
// console is wide (e2e_one_off_test_windows.cpp).
#include "files.h"
#include "harness.h"

#include <gtest/gtest.h>

#include <string>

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

} // namespace
