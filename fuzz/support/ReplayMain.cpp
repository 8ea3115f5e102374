// Replays fuzz inputs through a fuzz target outside libFuzzer, so that the
// normal test build checks every kept input: the empty input first (libFuzzer
// always tries it), then every file of each folder named on the command
// line, in name order, folders that do not exist skipped. A target that
// crashes or aborts fails the run; the name of the input goes to standard
// error before it runs, so the failing one is the last name printed.
//
// Usage: <target> folder-or-file...
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Optional in a target, as with libFuzzer: called once before the first input.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

namespace
{

// An exact-size heap copy, as libFuzzer hands inputs over (also the empty
// one), so a read past the end is caught by the address sanitizer.
void Run(const uint8_t* data, size_t size)
{
    const std::unique_ptr<uint8_t[]> copy(new uint8_t[size]);
    std::copy(data, data + size, copy.get());
    LLVMFuzzerTestOneInput(copy.get(), size);
}

bool Replay(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return false;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::fprintf(stderr, "replaying %s (%zu bytes)\n", path.c_str(), bytes.size());
    Run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    Run(nullptr, 0);
    size_t replayed = 0;
    bool ok = true;
    for (int i = 1; i < argc; ++i)
    {
        const std::filesystem::path root(argv[i]);
        std::error_code error;
        if (std::filesystem::is_regular_file(root, error))
        {
            ok = Replay(root) && ok;
            ++replayed;
            continue;
        }
        if (!std::filesystem::is_directory(root, error))
            continue;
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(root, error))
            if (entry.is_regular_file(error))
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const auto& file : files)
        {
            ok = Replay(file) && ok;
            ++replayed;
        }
    }
    std::fprintf(stderr, "replayed %zu inputs and the empty one\n", replayed);
    return ok ? 0 : 1;
}
