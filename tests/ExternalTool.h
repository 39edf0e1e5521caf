#pragma once
// Runs a program of the system (a converter that reads what the tests wrote) without a shell, and
// reads the files such programs leave.

#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The exit status of the program, its output to standard output in output; -1 when it cannot run.
inline int RunExternalTool(const std::vector<std::string>& args, std::string* output = nullptr,
                           const std::string& stdoutFile = {}) {
    int pipeFds[2] = {-1, -1};
    if (output && ::pipe(pipeFds) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        if (output) {
            ::dup2(pipeFds[1], 1);
            ::close(pipeFds[0]);
            ::close(pipeFds[1]);
        } else if (!stdoutFile.empty()) {
            FILE* f = std::fopen(stdoutFile.c_str(), "wb");
            if (!f)
                ::_exit(126);
            ::dup2(::fileno(f), 1);
        }
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    if (output) {
        ::close(pipeFds[1]);
        char buffer[4096];
        ssize_t n = 0;
        while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
            output->append(buffer, std::size_t(n));
        ::close(pipeFds[0]);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status) == 127 ? -1 : WEXITSTATUS(status);
}

inline std::string ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
