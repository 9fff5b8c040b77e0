// The extended-length form of a long path, on Windows (under wine here):
// each case names its path relative to C:\windows, the current folder, and
// the form it must open as.
#include "platform/read_file.h"
#include "platform/windows_limits.h"
#include "table.h"

#include <gtest/gtest.h>

#include <string>

#include <windows.h>

namespace {

// Two folders that make any path through them too long for MAX_PATH.
const std::wstring F = std::wstring(150, L'f') + L"\\" + std::wstring(150, L'g');
// C:\windows\ is 11 characters: with this name the full path is 259, the
// longest that Windows opens as it stands; one more and it is refused.
const std::wstring EDGE(248, L'e');

struct LongPathCase : table::Row {
    std::wstring path;
    std::wstring opens_as; // empty: the path itself, unchanged
};

const LongPathCase LONG_PATH_CASES[] = {
    {{"short_relative"}, L"x.tga", L""},
    {{"short_trailing_dot"}, L"C:\\windows\\x.tga.", L""},
    {{"device_name"}, L"NUL", L""},
    {{"full_path_259"}, EDGE, L""},
    {{"full_path_260"}, EDGE + L"x", L"\\\\?\\C:\\windows\\" + EDGE + L"x"},
    {{"relative"}, F + L"\\x.tga", L"\\\\?\\C:\\windows\\" + F + L"\\x.tga"},
    {{"forward_slashes"}, F + L"/x.tga", L"\\\\?\\C:\\windows\\" + F + L"\\x.tga"},
    {{"dot_dot"}, L"sub\\..\\" + F + L"\\.\\x.tga", L"\\\\?\\C:\\windows\\" + F + L"\\x.tga"},
    {{"absolute"}, L"D:\\" + F + L"\\x.tga", L"\\\\?\\D:\\" + F + L"\\x.tga"},
    {{"root_of_this_drive"}, L"\\" + F + L"\\x.tga", L"\\\\?\\C:\\" + F + L"\\x.tga"},
    {{"drive_relative"}, L"C:" + F + L"\\x.tga", L"\\\\?\\C:\\windows\\" + F + L"\\x.tga"},
    {{"unc"},
     L"\\\\server\\share\\" + F + L"\\x.tga",
     L"\\\\?\\UNC\\server\\share\\" + F + L"\\x.tga"},
    {{"unc_forward_slashes"},
     L"//server/share/" + F + L"/x.tga",
     L"\\\\?\\UNC\\server\\share\\" + F + L"\\x.tga"},
    {{"already_extended"}, L"\\\\?\\C:\\" + F + L"\\x.tga", L""},
    {{"already_extended_unc"}, L"\\\\?\\UNC\\server\\share\\" + F + L"\\x.tga", L""},
    {{"already_nt"}, L"\\??\\C:\\" + F + L"\\x.tga", L""},
    // A device path, and \\?\ with slashes, Windows makes full as it makes
    // any path, and limits as it limits any; made full, each opens as \\?\.
    {{"device_path"}, L"\\\\.\\" + F, L"\\\\?\\" + F},
    {{"device_path_dot_dot"}, L"\\\\.\\C:\\sub\\..\\" + F, L"\\\\?\\C:\\" + F},
    {{"extended_forward_slashes"}, L"//?/C:/" + F + L"/x.tga", L"\\\\?\\C:\\" + F + L"\\x.tga"},
    {{"device_forward_slashes"}, L"//./C:/" + F + L"/x.tga", L"\\\\?\\C:\\" + F + L"\\x.tga"},
    {{"extended_unc_forward_slashes"},
     L"//?/UNC/server/share/" + F + L"/x.tga",
     L"\\\\?\\UNC\\server\\share\\" + F + L"\\x.tga"},
    {{"short_device_path"}, L"//./NUL", L""},
};

class LongPath : public testing::TestWithParam<LongPathCase> {
protected:
    void SetUp() override { ASSERT_NE(SetCurrentDirectoryW(L"C:\\windows"), 0); }
};

TEST_P(LongPath, OpensInItsExtendedLengthForm)
{
    static wchar_t buffer[WINDOWS_TEXT_MAX + 1];
    const LongPathCase &c = GetParam();
    const wchar_t *got = extended_length_path(c.path.c_str(), buffer);
    if (c.opens_as.empty()) {
        EXPECT_EQ(got, c.path.c_str()) << "changed to " << std::wstring(got);
    } else {
        EXPECT_EQ(std::wstring(got), c.opens_as);
    }
}

KESTRUM_TABLE(LongPath, LONG_PATH_CASES);

} // namespace
