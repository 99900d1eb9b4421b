#include "platform/core/ReadFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qb {
namespace {

Error SystemError(std::string_view what, const std::string& path) {
    const int code = errno;
    return Error{std::string(what) + " " + path + ": " + std::strerror(code), Error::kNoOffset, code};
}

// Closes the descriptor on every path out of ReadBytes.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Names are shown with a NUL byte spelt out, so the error says why the name was refused.
std::string Printable(const std::string& path) {
    std::string out;
    for (const char c : path) out += c == '\0' ? std::string("\\0") : std::string(1, c);
    return out;
}

}  // namespace

Result<std::vector<std::uint8_t>> ReadBytes(const std::string& path) {
    if (path.empty()) return Error{"no file name given"};
    // The system would read the name only up to the NUL byte, which is some other file.
    if (path.find('\0') != std::string::npos) return Error{"a file name holds a NUL byte: " + Printable(path)};
    // Opened without waiting, so that a FIFO in a file's place cannot block the open until a writer
    // comes; only a regular file is then read, in the usual blocking mode.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0) return SystemError("cannot open", path);
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) return SystemError("cannot inspect", path);
    if (S_ISDIR(info.st_mode)) return Error{"a folder, not a file: " + path};
    if (!S_ISREG(info.st_mode)) return Error{"not a regular file: " + path};
    if (const int flags = ::fcntl(file.get(), F_GETFL);
        flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return SystemError("cannot read", path);
    if (static_cast<std::uint64_t>(info.st_size) > kMaxReadBytes) {
        return Error{"file too large (" + std::to_string(info.st_size) + " bytes): " + path};
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t chunk[16384];
    for (;;) {
        const ssize_t n = ::read(file.get(), chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return SystemError("cannot read", path);
        }
        if (n == 0) break;
        if (bytes.size() + static_cast<std::size_t>(n) > kMaxReadBytes) return Error{"file too large: " + path};
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

Result<std::string> ReadText(const std::string& path) {
    auto bytes = ReadBytes(path);
    if (!bytes) return bytes.GetError();
    std::string text(bytes.Value().begin(), bytes.Value().end());
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    return text;
}

}  // namespace qb
