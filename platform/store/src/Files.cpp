#include "platform/store/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace qb {
namespace {

Error SystemError(std::string_view what, const std::string& path) {
    return Error{std::string(what) + " " + path + ": " + std::strerror(errno)};
}

// Closes the descriptor on every path out of a function.
class FileHandle {
public:
    explicit FileHandle(int descriptor) : fd(descriptor) {}
    ~FileHandle() { Close(); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int Get() const { return fd; }
    bool IsOpen() const { return fd >= 0; }
    bool Close() {
        if (fd < 0) return true;
        const int rc = ::close(fd);
        fd = -1;
        return rc == 0;
    }

private:
    int fd;
};

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string TemporaryName(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

Status WriteFileAtomic(const std::string& path, std::span<const std::uint8_t> bytes) {
    const std::string temporary = TemporaryName(path);
    FileHandle file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (!file.IsOpen()) return SystemError("cannot create", temporary);
    auto fail = [&](std::string_view what) {
        Error error = SystemError(what, temporary);
        file.Close();
        ::unlink(temporary.c_str());
        return error;
    };
    if (!WriteAll(file.Get(), bytes)) return fail("cannot write");
    if (::fsync(file.Get()) != 0) return fail("cannot flush");
    if (!file.Close()) return fail("cannot close");
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        Error error = SystemError("cannot rename over", path);
        ::unlink(temporary.c_str());
        return error;
    }
    // The rename itself is durable only once the folder is flushed.
    FileHandle folder(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.IsOpen()) ::fsync(folder.Get());
    return {};
}

Status WriteTextAtomic(const std::string& path, std::string_view text) { return WriteFileAtomic(path, AsBytes(text)); }

Status WriteFileInPlace(const std::string& path, std::span<const std::uint8_t> bytes) {
    FileHandle file(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
    if (!file.IsOpen()) return SystemError("cannot open", path);
    if (!WriteAll(file.Get(), bytes)) return SystemError("cannot write", path);
    if (::fsync(file.Get()) != 0) return SystemError("cannot flush", path);
    if (!file.Close()) return SystemError("cannot close", path);
    return {};
}

bool FileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace qb
