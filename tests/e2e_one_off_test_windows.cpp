// The one-off end-to-end runs of Windows alone.
#include "files.h"
#include "harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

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

} // namespace
