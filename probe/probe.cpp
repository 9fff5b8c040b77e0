#include "probe/probe.h"

#include "platform/print.h"
#include "platform/read_file.h"

SizeVerdict classify_header(const TgaHeader &header)
{
    // Depth first: a tiny image of too low a depth is never small.
    if (header.pixel_depth < MIN_PIXEL_DEPTH)
        return SizeVerdict::WrongDepth;
    if (header.width > SMALL_LIMIT || header.height > SMALL_LIMIT)
        return SizeVerdict::NotSmall;
    return SizeVerdict::Small;
}

TgaReadResult read_tga_header(const PathChar *path)
{
    TgaHeaderBytes bytes{};
    const FileStart start = read_file_start(path, bytes.data(), bytes.size());
    if (!start.opened)
        return {ReadStatus::OpenFailed, TgaHeader{}};
    if (start.count != bytes.size())
        return {ReadStatus::ReadFailed, TgaHeader{}};
    return {ReadStatus::Ok, decode_tga_header(bytes)};
}

// Every message below is a contract: callers and scripts match on its
// bytes, so it changes only with the exit statuses. The fields are 8- and
// 16-bit unsigned, so as int they print as unsigned decimals: a height of
// 0xFFFF is 65535.
int run_probe(int argc, const PathChar *const *argv, int out, int err)
{
    // Exactly one argument, taken as a path whatever it looks like: there
    // are no options, so "-h" or "--" is a file name like any other.
    if (argc != 2) {
        print_line(err, "KESTRUM: usage kestrum filename\n"
                        "Returns 1 if small (32x32 or less), else returns 0\n");
        return EXIT_REFUSED;
    }
    const PathChar *path = argv[1];

    const TgaReadResult result = read_tga_header(path);
    switch (result.status) {
    case ReadStatus::OpenFailed:
        print_line(err, "KESTRUM: Can't open %s for reading\n", shown_name(err, path));
        return EXIT_NOT_SMALL;
    case ReadStatus::ReadFailed:
        print_line(err, "KESTRUM: error reading from %s\n", shown_name(err, path));
        return EXIT_NOT_SMALL;
    case ReadStatus::Ok:
        break;
    }

    const TgaHeader &h = result.header;
    switch (classify_header(h)) {
    case SizeVerdict::WrongDepth:
        print_line(err, "Wrong bitdepth (% 5d) : %s\n", int{h.pixel_depth}, shown_name(err, path));
        return EXIT_REFUSED;
    case SizeVerdict::NotSmall:
        print_line(out, "%s is not small tgafile (%d,%d)\n", shown_name(out, path), int{h.width},
                   int{h.height});
        return EXIT_NOT_SMALL;
    case SizeVerdict::Small:
        break;
    }
    print_line(out, "%s is small tgafile (%d,%d)\n", shown_name(out, path), int{h.width},
               int{h.height});
    return EXIT_SMALL;
}
