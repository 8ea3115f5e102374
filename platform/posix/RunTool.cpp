/*
 * Starts a helper program through posix_spawnp, waits for it to end and reduces the outcome to one
 * exit status and an optional flag for whether the program exists. It keeps no state between
 * calls.
 */
#include "platform/posix/RunTool.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace mw::platform
{

int RunTool(const std::vector<std::string>& arguments, bool* found)
{
    if (found)
        *found = false;
    if (arguments.empty() || arguments[0].empty())
        return -1;
    // The entries point into the caller's strings, which outlive the spawn call. The extra slot
    // holds the null that ends an argument list.
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return -1;
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t child = 0;
    const int started = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
    {
        if (found)
            *found = started != ENOENT;
        return -1;
    }
    int status = 0;
    pid_t waited;
    // A signal can interrupt the wait with EINTR; giving up then would leave the child unreaped
    // and its status lost.
    do
        waited = waitpid(child, &status, 0);
    while (waited < 0 && errno == EINTR);
    // glibc's posix_spawnp reports a program missing from PATH as exit 127
    // of the child on some versions instead of ENOENT.
    if (waited < 0 || !WIFEXITED(status))
    {
        if (found)
            *found = true;
        return -1;
    }
    if (found)
        *found = WEXITSTATUS(status) != 127;
    return WEXITSTATUS(status);
}

} // namespace mw::platform
