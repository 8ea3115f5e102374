#pragma once

// A built program started from a test (the game beside its demo data, or
// the framework's showcase beside its own copy of it): its path, a run that
// is waited for, private per-user folders, a copy of the program's folder
// whose data a test may damage, and X screen dumps (as xwd writes them) read
// into pixels or written as PNG for a look.

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tests/support/TempDir.h"

extern char** environ;

namespace mw::test
{

inline const std::filesystem::path kProgram = std::filesystem::path(MW_DEMO_DIR) / "elderwyn";
#ifdef MW_SHOWCASE_DIR
// The framework's showcase, a program on the framework alone, in its own
// folder with the demo data and its windows.
inline const std::filesystem::path kShowcase = std::filesystem::path(MW_SHOWCASE_DIR) / "showcase";
#endif

// A program's standard output and error together, and its exit code.
struct Finished
{
    std::string output;
    int exitCode = -1;
};

inline Finished RunAndWait(const std::string& command)
{
    Finished result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return result;
    char buffer[512];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        result.output.append(buffer, count);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// The shell command started without waiting for it; its process id, or -1.
inline pid_t Spawn(const std::string& command)
{
    pid_t pid = -1;
    const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
    if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
        return -1;
    return pid;
}

// Private folders for the per-user data and the instance locks, and the
// program they are for (the game unless another is given).
class CProgramFolders
{
public:
    CProgramFolders() : CProgramFolders(kProgram) {}
    explicit CProgramFolders(const std::filesystem::path& program) : m_Built(program), m_Program(program)
    {
        std::filesystem::create_directories(m_Dir.Path() / "run");
        chmod((m_Dir.Path() / "run").c_str(), 0700);
    }
    std::string Environment() const
    {
        return "XDG_DATA_HOME='" + (m_Dir.Path() / "appdata").string() + "' XDG_RUNTIME_DIR='" +
               (m_Dir.Path() / "run").string() + "' ALSOFT_DRIVERS=null";
    }
    // A shell command that starts the program from this folder with these
    // per-user folders and the given video driver.
    std::string Command(const std::string& videoDriver) const
    {
        return "cd '" + m_Dir.Path().string() + "' && " + Environment() + " SDL_VIDEODRIVER=" + videoDriver +
               " exec '" + m_Program.string() + "'";
    }
    // From now on the program is a copy in "game": its data copied, the
    // executable linked (or copied where links cannot be made).
    void CopyDemo()
    {
        const std::filesystem::path game = m_Dir.Path() / "game";
        std::filesystem::copy(m_Built.parent_path(), game, std::filesystem::copy_options::recursive);
        std::filesystem::remove(game / m_Built.filename());
        std::error_code error;
        std::filesystem::create_hard_link(m_Built, game / m_Built.filename(), error);
        if (error)
            std::filesystem::copy_file(m_Built, game / m_Built.filename());
        m_Program = game / m_Built.filename();
    }
    // Replaces a file of the copy (never writing through to the build's own data).
    void Damage(const std::string& relative, const std::string& bytes) const
    {
        const std::filesystem::path path = Game() / relative;
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path.parent_path());
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file)
        {
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
        }
    }
    // The folder the program runs in (the build's own until CopyDemo).
    std::filesystem::path Game() const { return m_Program.parent_path(); }
    std::filesystem::path DataFolder() const { return m_Dir.Path() / "appdata" / "Brivora" / "Elderwyn"; }
    std::string Log() const { return ReadFileBytes(DataFolder() / "log.mwlog"); }
    // Whether the log came to hold the text within the time.
    bool WaitForLog(const std::string& text, std::chrono::seconds timeout = std::chrono::seconds(20)) const
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (Log().find(text) == std::string::npos)
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return true;
    }
    const CTempDir& Dir() const { return m_Dir; }
    // The program Command starts (the copy after CopyDemo).
    const std::filesystem::path& Program() const { return m_Program; }

private:
    CTempDir m_Dir;
    // The program as built, in the build's own folder.
    std::filesystem::path m_Built;
    std::filesystem::path m_Program;
};

// Ends a spawned program with a termination signal; its exit code, or -1
// when it did not end by itself after the signal.
inline int Terminate(pid_t pid)
{
    kill(pid, SIGTERM);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// An X window dump: its size and 0xRRGGBB pixels, rows from the top.
struct Screenshot
{
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> pixels;

    uint32_t At(uint32_t x, uint32_t y) const { return pixels.at(size_t(y) * width + x); }
};

inline uint32_t BigEndian32(const std::string& bytes, size_t at)
{
    return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
           (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
}

// The channel of a pixel value under a mask, as 0..255.
inline uint32_t Channel(uint32_t value, uint32_t mask)
{
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1u) == 0)
        ++shift;
    const uint32_t bits = mask >> shift;
    return ((value & mask) >> shift) * 255u / bits;
}

// Reads a true-colour dump of 24 or 32 bits per pixel as xwd writes it;
// false for anything else.
inline bool ReadXwd(const std::string& bytes, Screenshot& shot)
{
    constexpr size_t kHeaderFields = 25;
    if (bytes.size() < kHeaderFields * 4)
        return false;
    auto field = [&](size_t index) { return BigEndian32(bytes, index * 4); };
    const uint32_t headerSize = field(0);
    const uint32_t width = field(4);
    const uint32_t height = field(5);
    const bool msbFirst = field(7) != 0;
    const uint32_t bitsPerPixel = field(11);
    const uint32_t bytesPerLine = field(12);
    const uint32_t masks[3] = {field(14), field(15), field(16)};
    const uint32_t colors = field(19);
    if ((bitsPerPixel != 24 && bitsPerPixel != 32) || headerSize < kHeaderFields * 4 || width == 0 ||
        colors > 65536)
        return false;
    const uint32_t pixelBytes = bitsPerPixel / 8;
    if (bytesPerLine < width * pixelBytes)
        return false;
    const uint64_t start = uint64_t(headerSize) + uint64_t(colors) * 12;
    if (start + uint64_t(bytesPerLine) * height > bytes.size())
        return false;
    shot.width = width;
    shot.height = height;
    shot.pixels.resize(size_t(width) * height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            const size_t at = size_t(start) + size_t(y) * bytesPerLine + size_t(x) * pixelBytes;
            uint32_t value = 0;
            for (uint32_t i = 0; i < pixelBytes; ++i)
                value |= uint32_t(uint8_t(bytes[at + i])) << (msbFirst ? 8 * (pixelBytes - 1 - i) : 8 * i);
            shot.pixels[size_t(y) * width + x] =
                (Channel(value, masks[0]) << 16) | (Channel(value, masks[1]) << 8) | Channel(value, masks[2]);
        }
    return true;
}

// "KEY=value" lines into a map.
inline std::map<std::string, int> ReadShellValues(const std::string& text)
{
    std::map<std::string, int> values;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
    {
        const size_t equals = line.find('=');
        if (equals != std::string::npos)
            values[line.substr(0, equals)] = std::atoi(line.c_str() + equals + 1);
    }
    return values;
}

} // namespace mw::test
