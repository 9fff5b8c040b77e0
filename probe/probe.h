// The whole decision: argument check, header, verdict, one line, a status.
#ifndef KESTRUM_PROBE_H
#define KESTRUM_PROBE_H

#include "platform/path.h"
#include "tga/tga_header.h"

inline constexpr unsigned MIN_PIXEL_DEPTH = 24;
inline constexpr unsigned SMALL_LIMIT = 32; // inclusive: 32 is small, 33 is not

// What reading a file's header came to: the header is meaningful only
// when status is Ok.
enum class ReadStatus { Ok, OpenFailed, ReadFailed };

struct TgaReadResult {
    ReadStatus status;
    TgaHeader header;
};

enum class SizeVerdict { WrongDepth, Small, NotSmall };

// The answer scripts branch on. 0 also stands for an unreadable file and
// 2 also for a depth below MIN_PIXEL_DEPTH.
enum ExitStatus : int {
    EXIT_NOT_SMALL = 0,
    EXIT_SMALL = 1,
    EXIT_REFUSED = 2,
};

SizeVerdict classify_header(const TgaHeader &header);

// Opens path, reads its first 18 bytes and closes it again before
// returning: OpenFailed, ReadFailed, or Ok with the header.
TgaReadResult read_tga_header(const PathChar *path);

// Runs one probe on the argument vector, as the system hands it over, and
// returns the exit status. The one message goes to the stream out
// (verdicts) or err (usage and errors), each a file descriptor; whether
// the write succeeds does not change the status.
int run_probe(int argc, const PathChar *const *argv, int out, int err);

#endif
