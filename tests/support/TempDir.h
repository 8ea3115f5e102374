#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace mw::test
{

// A fresh folder below the system's temporary folder, removed with its
// contents when the object goes out of scope.
class CTempDir
{
public:
    CTempDir();
    ~CTempDir();
    CTempDir(const CTempDir&) = delete;
    CTempDir& operator=(const CTempDir&) = delete;

    const std::filesystem::path& Path() const { return m_Path; }
    // Writes a file below the folder (creating its parent folders) and returns its path.
    std::filesystem::path Write(const std::string& relative, const std::string& bytes) const;

private:
    std::filesystem::path m_Path;
};

// Reads a whole file; empty when it cannot be read.
std::string ReadFileBytes(const std::filesystem::path& path);
// The bytes as a string, for writing fixtures with Write.
inline std::string AsString(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

} // namespace mw::test
