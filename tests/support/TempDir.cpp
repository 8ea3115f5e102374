/*
 * Makes, fills and removes the scratch folders of tests; process id and counter together keep
 * apart the folders of one process and those of test programs running side by side.
 */
#include "tests/support/TempDir.h"

#include <atomic>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace mw::test
{

CTempDir::CTempDir()
{
    static std::atomic<int> counter{0};
    std::ostringstream name;
    name << "mwtest-" << getpid() << "-" << counter++;
    m_Path = std::filesystem::temp_directory_path() / name.str();
    // A process that died may have left a folder under the same id, whose stale files would leak
    // into this test.
    std::filesystem::remove_all(m_Path);
    std::filesystem::create_directories(m_Path);
}

CTempDir::~CTempDir()
{
    // Taking the error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_Path, ignored);
}

std::filesystem::path CTempDir::Write(const std::string& relative, const std::string& bytes) const
{
    std::filesystem::path path = m_Path / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::string ReadFileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

} // namespace mw::test
