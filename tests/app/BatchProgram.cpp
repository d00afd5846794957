/*
 * Starts quillmar-batch as a child process and collects how it ended and what it printed. The
 * constructor forks; the child redirects its three standard streams, moves into the folder,
 * applies the optional address-space limit and user drop, then execs. Wait reaps the child once
 * and reads the two output files kept in the object's own `outputs` folder. The destructor reaps a
 * child that was never waited for, and RunBatchProgram is the constructor followed at once by
 * Wait.
 */
#include "BatchProgram.h"

#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

BatchProcess::BatchProcess(const TempDir& folder, std::vector<std::string> arguments,
                           const BatchStart& start) {
    // Both paths are in `outputs`, a member built before this body runs, so the files are apart
    // from `folder` and from any other BatchProcess.
    const std::string out = outputs.File("stdout");
    const std::string err = outputs.File("stderr");
    const std::string in = start.input.empty() ? "/dev/null" : start.input;
    // QUILLMAR_BATCH_UNDER_TEST runs the same tests against another build of the program
    // (an installed one, or an older one a new test should fail on).
    const char* other = std::getenv("QUILLMAR_BATCH_UNDER_TEST");
    const std::string program = other != nullptr && *other != '\0' ? other : QUILLMAR_BATCH_PATH;
    arguments.insert(arguments.begin(), program);
    // Each pointer aims into a string of `arguments`, which outlives the execve in the child; argv
    // ends with the null pointer execve requires.
    std::vector<char*> argv;
    for (auto& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    // Only a root test process can change its user, so without root the drop is skipped and the
    // program runs as the tester.
    const bool dropRoot = start.asNobody && geteuid() == 0;
    // Soft and hard limits are the same, so the program cannot raise its own limit.
    const rlimit limit{start.addressLimit, start.addressLimit};
    // Between fork and exec the child only makes system calls: the test process has threads.
    child = fork();
    if (child == 0) {
        const int inFd = open(in.c_str(), O_RDONLY);
        const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Any failed step ends the child with 99 and a failed execve with 98, so a run's status
        // tells a setup failure from a missing program; setgid comes before setuid because a
        // process that has already left root may no longer change its group.
        if (inFd < 0 || outFd < 0 || errFd < 0 || dup2(inFd, 0) < 0 || dup2(outFd, 1) < 0 ||
            dup2(errFd, 2) < 0 || chdir(folder.Path().c_str()) != 0 ||
            (start.addressLimit != 0 && setrlimit(RLIMIT_AS, &limit) != 0) ||
            (dropRoot && (setgid(65534) != 0 || setuid(65534) != 0))) {
            _exit(99);
        }
        execve(program.c_str(), argv.data(), environ);
        _exit(98);
    }
    // On a failed fork `child` stays negative, so Wait and the destructor skip waitpid.
    EXPECT_GT(child, 0);
}

BatchProcess::~BatchProcess() {
    if (child > 0) {
        waitpid(child, nullptr, 0);
    }
}

BatchRun BatchProcess::Wait() {
    int status = 0;
    if (child > 0) {
        waitpid(child, &status, 0);
        child = -1;
    }
    // A program killed by a signal reports 128 plus that signal, as a shell does, with
    // endedBySignal telling it apart from a program that exited with that number.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), WIFSIGNALED(status),
            ReadFileBytes(outputs.File("stdout")), ReadFileBytes(outputs.File("stderr"))};
}

BatchRun RunBatchProgram(const TempDir& folder, std::vector<std::string> arguments,
                         const BatchStart& start) {
    BatchProcess process(folder, std::move(arguments), start);
    return process.Wait();
}
