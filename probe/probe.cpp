#include "probe/probe.h"

#include "platform/open_file.h"
#include "platform/print.h"

// Every message below is a contract: callers and scripts match on its
// bytes, so it changes only with the exit statuses. Each is written as
// the words before the path, the path, and the words after it.

SizeVerdict classify_header(const TgaHeader &header)
{
    // Depth first: a tiny image of too low a depth is never small.
    if (header.pixel_depth < MIN_PIXEL_DEPTH)
        return SizeVerdict::WrongDepth;
    if (header.width > SMALL_LIMIT || header.height > SMALL_LIMIT)
        return SizeVerdict::NotSmall;
    return SizeVerdict::Small;
}

TgaReadResult read_tga_header(const char *path)
{
    std::FILE *f = open_for_reading(path);
    if (f == nullptr) {
        // A folder is a file with no header to read, on every platform.
        const ReadStatus why = names_folder(path) ? ReadStatus::ReadFailed : ReadStatus::OpenFailed;
        return {why, TgaHeader{}};
    }
    const TgaReadResult result = read_tga_stream(f);
    std::fclose(f);
    return result;
}

int run_probe(int argc, const char *const *argv, std::FILE *out, std::FILE *err)
{
    // Exactly one argument, taken as a path whatever it looks like: there
    // are no options, so "-h" or "--" is a file name like any other.
    if (argc != 2) {
        print_text(err, "KESTRUM: usage kestrum filename\n"
                        "Returns 1 if small (32x32 or less), else returns 0\n");
        return EXIT_REFUSED;
    }
    const char *path = argv[1];

    const TgaReadResult result = read_tga_header(path);
    switch (result.status) {
    case ReadStatus::OpenFailed:
        print_line(err, "KESTRUM: Can't open ", path, " for reading\n");
        return EXIT_NOT_SMALL;
    case ReadStatus::ReadFailed:
        print_line(err, "KESTRUM: error reading from ", path, "\n");
        return EXIT_NOT_SMALL;
    case ReadStatus::Ok:
        break;
    }

    const TgaHeader &h = result.header;
    // The fields are 8- and 16-bit unsigned, so as int they print as
    // unsigned decimals: a height of 0xFFFF is 65535. Neither line can be
    // cut short: "(65535,65535)" and "(  255)" are the longest.
    char words[48];
    switch (classify_header(h)) {
    case SizeVerdict::WrongDepth:
        std::snprintf(words, sizeof words, "Wrong bitdepth (% 5d) : ", int{h.pixel_depth});
        print_line(err, words, path, "\n");
        return EXIT_REFUSED;
    case SizeVerdict::NotSmall:
        std::snprintf(words, sizeof words, " is not small tgafile (%d,%d)\n", int{h.width},
                      int{h.height});
        print_line(out, "", path, words);
        return EXIT_NOT_SMALL;
    case SizeVerdict::Small:
        break;
    }
    std::snprintf(words, sizeof words, " is small tgafile (%d,%d)\n", int{h.width}, int{h.height});
    print_line(out, "", path, words);
    return EXIT_SMALL;
}
