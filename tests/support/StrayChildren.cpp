// Children that the framework copies in a test program fork by themselves, such as the gsettings
// query behind JUCE's dark-mode detection whenever a desktop is built (an editor, a look-and-feel).
// Under AddressSanitizer such a child can deadlock in the allocator before it reaches its exec
// and would spin on for ever after the program has ended, so the program ends every child it
// still has before it exits.

#include <gtest/gtest.h>

#if defined(__linux__)

   #include <csignal>
   #include <filesystem>
   #include <fstream>
   #include <string>
   #include <sys/wait.h>
   #include <unistd.h>

namespace
{
// The parent in /proc/<pid>/stat is the second field after the parenthesised command name.
pid_t parentOf (const std::filesystem::path& process)
{
    std::ifstream stat (process / "stat");
    std::string line;

    if (! std::getline (stat, line))
        return -1;

    const auto nameEnd = line.rfind (')');

    if (nameEnd == std::string::npos || nameEnd + 4 >= line.size())
        return -1;

    return (pid_t) std::atol (line.c_str() + line.find (' ', nameEnd + 2) + 1);
}

class EndStrayChildren : public testing::Environment
{
public:
    void TearDown() override
    {
        std::error_code error;

        for (const auto& entry : std::filesystem::directory_iterator ("/proc", error))
        {
            const auto name = entry.path().filename().string();

            if (name.find_first_not_of ("0123456789") != std::string::npos || parentOf (entry.path()) != ::getpid())
                continue;

            const auto child = (pid_t) std::stol (name);
            ::kill (child, SIGKILL);
            ::waitpid (child, nullptr, 0);
        }
    }
};

[[maybe_unused]] const auto* const endStrayChildren = testing::AddGlobalTestEnvironment (new EndStrayChildren);
} // namespace

#endif
