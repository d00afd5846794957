#include "FileBytes.h"

#include "../MemoryBudget.h"
#include "ByteBuffer.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Image files beyond this size are not photographs the program can hold anyway.
constexpr uint64_t kMaxFileBytes = uint64_t{2} << 30;
// Enough for every signature we know.
constexpr size_t kHeadBytes = 16;

} // namespace

bool ReadImageFile(const std::string& path, HeadCheck headCheck, ByteBuffer* bytes) {
    // O_NONBLOCK keeps open() from waiting for a writer when the path names a FIFO.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
              st.st_size > 0 && static_cast<uint64_t>(st.st_size) <= kMaxFileBytes &&
              MemoryBudget::Allows(static_cast<uint64_t>(st.st_size));
    if (ok) {
        uint8_t head[kHeadBytes];
        ssize_t n = 0;
        do {
            n = ::pread(fd, head, sizeof head, 0);
        } while (n < 0 && errno == EINTR);
        ok = n > 0 && headCheck(head, size_t(n));
    }
    if (ok) {
        // Read straight into the room: no clearing of bytes that are about to be overwritten.
        const size_t size = static_cast<size_t>(st.st_size);
        bytes->Clear();
        ok = bytes->Reserve(size);
        size_t done = 0;
        while (ok && done < size) {
            const ssize_t n = ::read(fd, bytes->Data() + done, size - done);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                break;
            }
            done += static_cast<size_t>(n);
        }
        // A file that shrank while we read it is treated as what was read.
        ok = ok && bytes->Commit(done);
    }
    ::close(fd);
    return ok;
}
