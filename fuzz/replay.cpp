// Runs the fuzz target once on each file named on the command line, with
// no fuzzing engine: the seeds' invariants then hold in every test build,
// whatever the compiler and platform. A broken invariant aborts.
#include <cstdint>
#include <cstdio>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

int main(int argc, char **argv)
{
    LLVMFuzzerInitialize(&argc, &argv);
    for (int i = 1; i < argc; ++i) {
        std::FILE *f = std::fopen(argv[i], "rb");
        if (f == nullptr) {
            std::fprintf(stderr, "replay: cannot open %s\n", argv[i]);
            return 1;
        }
        std::vector<std::uint8_t> data;
        std::uint8_t buf[4096];
        std::size_t n = 0;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            data.insert(data.end(), buf, buf + n);
        std::fclose(f);
        LLVMFuzzerTestOneInput(data.data(), data.size());
        std::printf("replay: %s: %lu bytes, invariants hold\n", argv[i],
                    static_cast<unsigned long>(data.size()));
    }
    return 0;
}
