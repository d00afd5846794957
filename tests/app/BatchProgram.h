#pragma once
// quillmar-batch started as a user starts it, for the end-to-end tests.

#include "TempDir.h"

#include <string>
#include <sys/resource.h>
#include <sys/types.h>
#include <vector>

struct BatchRun {
    int status;         // exit status, or 128 + signal
    bool endedBySignal; // the program did not exit: a signal ended it (no handler of ours ran)
    std::string out;
    std::string err;
};

struct BatchStart {
    std::string input;       // standard input read from this file; empty: /dev/null
    rlim_t addressLimit = 0; // the program's address space, as a machine short of memory; 0: none
    bool asNobody = false;   // runs as user nobody when the tests run as root (who may do anything)
};

// quillmar-batch started in `folder` with `arguments`. Its standard output and error go to
// files outside that folder, so the folder holds only what the program wrote, and several
// programs can run at once.
class BatchProcess {
public:
    BatchProcess(const TempDir& folder, std::vector<std::string> arguments,
                 const BatchStart& start = {});
    ~BatchProcess();
    BatchProcess(const BatchProcess&) = delete;
    BatchProcess& operator=(const BatchProcess&) = delete;

    pid_t Pid() const { return child; }
    // Waits for the program to end; once only.
    BatchRun Wait();

private:
    TempDir outputs;
    pid_t child = -1;
};

BatchRun RunBatchProgram(const TempDir& folder, std::vector<std::string> arguments,
                         const BatchStart& start = {});
