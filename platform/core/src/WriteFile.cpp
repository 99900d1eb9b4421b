/*
 * Writes byte buffers to disk, either by replacing a file or by writing into it. The text and
 * single-buffer forms lead to the WriteFile that takes parts, which fills a temporary file and
 * renames it over the target, so a failure before the rename leaves the old file as it was.
 * WriteFileInPlace works on the target itself. Flushed writes also sync the data and the folder,
 * in that order.
 */
#include "platform/core/WriteFile.h"

#include "platform/core/src/FolderFlush.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace qb {
namespace {

Error SystemError(std::string_view what, const std::string& path) {
    // Saved first, since building the message may change errno.
    const int code = errno;
    return Error{std::string(what) + " " + path + ": " + std::strerror(code), Error::kNoOffset, code};
}

// A durable write into a folder that keeps nothing past this run.
Error NotKept(const std::string& path) {
    return Error{"the browser keeps nothing for this page: " + path + " lasts for this visit only"};
}

// Closes the descriptor on every path out of a write.
class FileHandle {
public:
    explicit FileHandle(int descriptor) : fd_(descriptor) {}
    ~FileHandle() { Close(); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    bool Close() {
        if (fd_ < 0) return true;
        const int rc = ::close(fd_);
        // Cleared whatever close returned, so the destructor cannot close a number the system may
        // have handed out again.
        fd_ = -1;
        return rc == 0;
    }

private:
    int fd_;
};

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A write may take only part of the buffer: if 4 of 10 bytes go out, the next pass starts
        // at offset 4. An interrupted call is retried.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Unique per process and per write, so that two writers of one path (two screenshots in the same second)
// never share a temporary file.
std::string TemporaryName(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    // Keeps the temporary file in the target's own folder, because rename cannot cross file
    // systems.
    return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

}  // namespace

Status WriteFile(const std::string& path, std::span<const std::uint8_t> bytes, Durability durability) {
    // The braces select the overload taking a list of parts; a plain bytes argument would call
    // this function again.
    return WriteFile(path, {bytes}, durability);
}

Status WriteFile(const std::string& path, std::initializer_list<std::span<const std::uint8_t>> parts,
                 Durability durability) {
    if (path.empty()) return Error{"no file name given"};
    // The system calls take c_str() and would stop at the NUL, using a shortened name.
    if (path.find('\0') != std::string::npos) return Error{"a file name holds a NUL byte"};
    const std::string temporary = TemporaryName(path);
    // O_EXCL makes the open fail if the temporary name already exists, instead of writing into
    // that file.
    FileHandle file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (!file.IsOpen()) return SystemError("cannot create", temporary);
    auto fail = [&](std::string_view what) {
        // Built before Close and unlink, either of which could overwrite errno.
        Error error = SystemError(what, temporary);
        file.Close();
        ::unlink(temporary.c_str());
        return error;
    };
    for (std::span<const std::uint8_t> bytes : parts)
        if (!WriteAll(file.Get(), bytes)) return fail("cannot write");
    // Synced before the rename, so that after a crash the final name does not stand for data that
    // never reached the disk.
    if (durability == Durability::Flushed && ::fsync(file.Get()) != 0) return fail("cannot flush");
    // Closing can report a delayed write error, so it is checked while the old file is still in
    // place.
    if (!file.Close()) return fail("cannot close");
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        Error error = SystemError("cannot rename over", path);
        ::unlink(temporary.c_str());
        return error;
    }
    // The rename itself is durable only once the folder is flushed.
    if (durability == Durability::Flushed) {
        FlushFolderOf(path);
        // This error comes after the rename: the new file is already at path and readable, just
        // not kept.
        if (!FolderKeepsWrites(path)) return NotKept(path);
    }
    return {};
}

// There is no temporary file to discard, so an error midway can leave the target partly
// overwritten. It syncs on every call and takes no Durability.
Status WriteFileInPlace(const std::string& path, std::span<const std::uint8_t> bytes) {
    FileHandle file(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
    if (!file.IsOpen()) return SystemError("cannot open", path);
    if (!WriteAll(file.Get(), bytes)) return SystemError("cannot write", path);
    if (::fsync(file.Get()) != 0) return SystemError("cannot flush", path);
    if (!file.Close()) return SystemError("cannot close", path);
    FlushFolderOf(path);
    if (!FolderKeepsWrites(path)) return NotKept(path);
    return {};
}

Status WriteText(const std::string& path, std::string_view text, Durability durability) {
    return WriteFile(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, durability);
}

}  // namespace qb
