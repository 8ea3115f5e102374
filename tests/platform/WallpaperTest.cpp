#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/posix/PathNames.h"
#include "platform/win32/Display.h"
#include "platform/win32/Handle.h"
#include "tests/support/TempDir.h"

namespace
{

// Puts a folder alone on PATH for the test's length: the desktop's settings
// tool, when the test makes one, is a script that writes its arguments one
// a line to "args.txt" beside it and exits with the status it was made with.
class CToolPath
{
public:
    CToolPath() : m_Before(std::getenv("PATH") ? std::getenv("PATH") : "")
    {
        setenv("PATH", m_Dir.Path().c_str(), 1);
    }
    ~CToolPath() { setenv("PATH", m_Before.c_str(), 1); }

    void MakeTool(int status) const
    {
        const auto tool = m_Dir.Write("gsettings", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"${0%/*}/args.txt\"\n"
                                                   "exit " + std::to_string(status) + "\n");
        std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
    }
    std::vector<std::string> Arguments() const
    {
        std::ifstream in(m_Dir.Path() / "args.txt");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    const mw::test::CTempDir& Dir() const { return m_Dir; }

private:
    mw::test::CTempDir m_Dir;
    std::string m_Before;
};

BOOL SetWallpaper(const std::string& path)
{
    std::u16string wide = mw::platform::Utf8ToUtf16(path);
    return SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, wide.data(), SPIF_SENDCHANGE);
}

TEST(Wallpaper, ThePictureReachesTheSettingsToolAsOneArgument)
{
    CToolPath tools;
    tools.MakeTool(0);
    // Quotes, a semicolon and a command substitution stay text: no shell
    // reads them, and the address encodes them.
    const auto picture = tools.Dir().Write("it's; $(touch x) a b.png", "png");
    ASSERT_TRUE(SetWallpaper(picture.string()));
    const std::string folder = std::filesystem::canonical(tools.Dir().Path()).string();
    const std::vector<std::string> expected = {"set", "org.gnome.desktop.background", "picture-uri",
                                               "'file://" + folder + "/it%27s%3B%20%24%28touch%20x%29%20a%20b.png'"};
    EXPECT_EQ(tools.Arguments(), expected);
    EXPECT_FALSE(std::filesystem::exists(tools.Dir().Path() / "x"));
}

TEST(Wallpaper, FailuresAreReportedNeverTakenForSuccess)
{
    struct Case
    {
        const char* what;
        bool tool;
        int status;
        std::string path;
        DWORD error;
    };
    CToolPath tools;
    const std::string picture = tools.Dir().Write("mill.png", "png").string();
    const Case cases[] = {
        {"no settings tool installed", false, 0, picture, ERROR_NOT_SUPPORTED},
        {"the tool refused", true, 1, picture, ERROR_GEN_FAILURE},
        {"an empty path never clears the wallpaper", true, 0, "", ERROR_INVALID_PARAMETER},
        {"a missing picture", true, 0, picture + ".gone", ERROR_FILE_NOT_FOUND},
        {"a folder is no picture", true, 0, tools.Dir().Path().string(), ERROR_FILE_NOT_FOUND},
    };
    for (const Case& c : cases)
    {
        std::filesystem::remove(tools.Dir().Path() / "gsettings");
        std::filesystem::remove(tools.Dir().Path() / "args.txt");
        if (c.tool)
            tools.MakeTool(c.status);
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(SetWallpaper(c.path)) << c.what;
        EXPECT_EQ(GetLastError(), c.error) << c.what;
        // The tool only runs for a picture that is there.
        EXPECT_EQ(std::filesystem::exists(tools.Dir().Path() / "args.txt"), c.tool && c.path == picture) << c.what;
    }
    EXPECT_FALSE(SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, nullptr, SPIF_SENDCHANGE));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

} // namespace
