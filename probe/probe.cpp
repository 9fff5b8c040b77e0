#include "probe/probe.h"

#include "platform/print.h"
#include "probe/lines.h"

namespace {

int usage(std::FILE *err)
{
    print_text(err, LINE_USAGE);
    return EXIT_REFUSED;
}

} // namespace

SizeVerdict classify_header(const TgaHeader &header)
{
    // Depth first: a tiny image of too low a depth is never small.
    if (header.pixel_depth < MIN_PIXEL_DEPTH)
        return SizeVerdict::WrongDepth;
    if (header.width > SMALL_LIMIT || header.height > SMALL_LIMIT)
        return SizeVerdict::NotSmall;
    return SizeVerdict::Small;
}

int run_probe(int argc, const char *const *argv, std::FILE *out, std::FILE *err)
{
    // Exactly one argument, taken as a path whatever it looks like: there
    // are no options, so "-h" or "--" is a file name like any other.
    if (argc != 2)
        return usage(err);
    const char *path = argv[1];

    const TgaReadResult result = read_tga_header(path);
    switch (result.status) {
    case ReadStatus::OpenFailed:
        print_line(err, LINE_OPEN_FAILED, path);
        return EXIT_NOT_SMALL;
    case ReadStatus::ReadFailed:
        print_line(err, LINE_READ_FAILED, path);
        return EXIT_NOT_SMALL;
    case ReadStatus::Ok:
        break;
    }

    const TgaHeader &h = result.header;
    // The fields are 8- and 16-bit unsigned, so as int they print as
    // unsigned decimals: a height of 0xFFFF is 65535.
    const int depth = h.pixel_depth;
    const int width = h.width;
    const int height = h.height;
    switch (classify_header(h)) {
    case SizeVerdict::WrongDepth:
        print_line(err, LINE_WRONG_DEPTH, path, depth);
        return EXIT_REFUSED;
    case SizeVerdict::NotSmall:
        print_line(out, LINE_NOT_SMALL, path, width, height);
        return EXIT_NOT_SMALL;
    case SizeVerdict::Small:
        break;
    }
    print_line(out, LINE_SMALL, path, width, height);
    return EXIT_SMALL;
}
