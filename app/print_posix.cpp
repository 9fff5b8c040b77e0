#include "print.h"

#include <cstdarg>

void print_line(std::FILE *stream, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    std::vfprintf(stream, format, args);
    va_end(args);
}
