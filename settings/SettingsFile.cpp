#include "SettingsFile.h"

#include "text/TextCatalogue.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SettingsFile {

namespace {

// Closes the descriptor on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd; }

private:
    int fd;
};

std::string CannotRead(const std::string& path, int error) {
    return FillText(TrText("SettingsFile", "cannot read %1: %2"), {path, std::strerror(error)});
}

std::string TooLarge(const std::string& path) {
    return FillText(TrText("SettingsFile", "%1 is larger than %2 KiB: not a settings file"),
                    {path, std::to_string(kMaxBytes / 1024)});
}

Outcome Open(const std::string& path, bool keepText, std::string* text, std::string* problem) {
    std::string unused;
    std::string& why = problem != nullptr ? *problem : unused;
    // O_NONBLOCK: opening a pipe returns at once instead of waiting for a writer; on the
    // regular file that is read below it changes nothing.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0) {
        if (errno == ENOENT) {
            return Outcome::Missing;
        }
        why = CannotRead(path, errno);
        return Outcome::Refused;
    }
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0) {
        why = CannotRead(path, errno);
        return Outcome::Refused;
    }
    if (S_ISDIR(status.st_mode)) {
        why = FillText(TrText("SettingsFile", "%1 is a folder, not a settings file"), {path});
        return Outcome::Refused;
    }
    if (!S_ISREG(status.st_mode)) {
        why = FillText(
            TrText("SettingsFile", "%1 is a device, a pipe or a socket, not a settings file"),
            {path});
        return Outcome::Refused;
    }
    if (status.st_size > kMaxBytes) {
        why = TooLarge(path);
        return Outcome::Refused;
    }
    if (!keepText) {
        return Outcome::Read;
    }
    // Read to the end, but never more than the bound: the size told may be stale (a file
    // still growing) or meaningless (some kernel files report 0).
    std::string read(size_t(kMaxBytes) + 1, '\0');
    size_t used = 0;
    while (used < read.size()) {
        const ssize_t got = ::read(file.Get(), read.data() + used, read.size() - used);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            why = CannotRead(path, errno);
            return Outcome::Refused;
        }
        if (got == 0) {
            break;
        }
        used += size_t(got);
    }
    if (used > size_t(kMaxBytes)) {
        why = TooLarge(path);
        return Outcome::Refused;
    }
    read.resize(used);
    *text = std::move(read);
    return Outcome::Read;
}

} // namespace

Outcome Read(const std::string& path, std::string* text, std::string* problem) {
    return Open(path, true, text, problem);
}

Outcome Check(const std::string& path, std::string* problem) {
    return Open(path, false, nullptr, problem);
}

} // namespace SettingsFile
