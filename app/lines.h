// Every message the tool writes. Callers and scripts match on these bytes,
// so they change only with the exit-status contract.
#ifndef KESTRUM_LINES_H
#define KESTRUM_LINES_H

inline constexpr char LINE_USAGE[] = "KESTRUM: usage kestrum filename\n"
                                     "Returns 1 if small (32x32 or less), else returns 0\n";
inline constexpr char LINE_OPEN_FAILED[] = "KESTRUM: Can't open %s for reading\n";
inline constexpr char LINE_READ_FAILED[] = "KESTRUM: error reading from %s\n";
inline constexpr char LINE_WRONG_DEPTH[] = "Wrong bitdepth (% 5d) : %s\n";
inline constexpr char LINE_NOT_SMALL[] = "%s is not small tgafile (%d,%d)\n";
inline constexpr char LINE_SMALL[] = "%s is small tgafile (%d,%d)\n";

#endif
