#include "FileBytes.h"

#include "../FailureReason.h"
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

bool ReadImageFile(const std::string& path, HeadCheck headCheck, ByteBuffer* bytes,
                   FailureReason* reason) {
    // O_NONBLOCK keeps open() from waiting for a writer when the path names a FIFO.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        SetFailure(reason, FailureReason::FromErrno(errno));
        return false;
    }
    auto fail = [&](FailureReason why) {
        SetFailure(reason, std::move(why));
        ::close(fd);
        return false;
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        return fail(FailureReason::FromErrno(errno));
    }
    if (!S_ISREG(st.st_mode)) {
        return fail(FailureReason::Of(FileFailure::NotAFile));
    }
    if (st.st_size <= 0) {
        return fail(FailureReason::Of(FileFailure::Empty));
    }
    if (static_cast<uint64_t>(st.st_size) > kMaxFileBytes) {
        return fail(FailureReason::Of(FileFailure::TooLarge));
    }
    if (!MemoryBudget::Allows(static_cast<uint64_t>(st.st_size))) {
        return fail(FailureReason::Of(FileFailure::OutOfMemory));
    }
    uint8_t head[kHeadBytes];
    ssize_t n = 0;
    do {
        n = ::pread(fd, head, sizeof head, 0);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        return fail(FailureReason::FromErrno(errno));
    }
    if (n == 0 || !headCheck(head, size_t(n))) {
        return fail(FailureReason::Of(FileFailure::UnknownFormat));
    }
    if (bytes == nullptr) {
        ::close(fd);
        return true;
    }
    // Read straight into the room: no clearing of bytes that are about to be overwritten.
    const size_t size = static_cast<size_t>(st.st_size);
    bytes->Clear();
    if (!bytes->Reserve(size)) {
        return fail(FailureReason::Of(FileFailure::OutOfMemory));
    }
    size_t done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, bytes->Data() + done, size - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return fail(FailureReason::FromErrno(errno));
        }
        if (got == 0) {
            break;
        }
        done += static_cast<size_t>(got);
    }
    // A file that shrank while we read it is treated as what was read.
    if (!bytes->Commit(done)) {
        return fail(FailureReason::Of(FileFailure::OutOfMemory));
    }
    ::close(fd);
    return true;
}
