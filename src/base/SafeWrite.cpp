/*
 * Writes and reads whole files through POSIX calls. writeFileSafely chains two steps:
 * writeFlushedFile brings the bytes to the disk under a temporary name, then renameFlushed moves
 * that file over the target. Both return an errno value, which writeFileSafely turns into text
 * with reasonText. FileHandle owns each descriptor, so an early return closes it as well.
 */
#include "base/SafeWrite.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// A POSIX file descriptor closed when it goes.
class FileHandle {
public:
    explicit FileHandle(int fd_) : fd(fd_) {}
    ~FileHandle()
    {
        if (fd >= 0)
            ::close(fd);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    // Closes now, for callers that must see close's own error.
    bool close()
    {
        const int result = ::close(fd);
        // Cleared even when close failed, so the destructor does not close the number again; it
        // could belong to another file by then.
        fd = -1;
        return result == 0;
    }
    int fd;
};

// The reason in the game's language where we know the words.
std::string reasonText(int code)
{
    switch (code) {
    case ENOENT: return "nicht gefunden";
    case EACCES:
    case EPERM: return "keine Berechtigung";
    case ENOSPC: return "kein Platz mehr auf dem Datentr\xe4ger";
    case EISDIR: return "ist ein Ordner";
    case EROFS: return "nur lesbar";
    default: return std::strerror(code);
    }
}

bool writeAll(int fd, const uint8_t* data, size_t size)
{
    size_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(fd, data + written, size - written);
        // A signal interrupted the call before anything was written, so it is simply repeated.
        if (n < 0 && errno == EINTR)
            continue;
        // Zero counts as failure too, or the loop could spin without progress.
        if (n <= 0)
            return false;
        written += size_t(n);
    }
    return true;
}

// errno after a call that failed; a write that wrote nothing may leave it 0.
int failure() { return errno != 0 ? errno : EIO; }

}  // namespace

int writeFlushedFile(const std::string& temporary, const void* data, size_t size)
{
    FileHandle file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (file.fd < 0)
        return failure();
    // Clears an old code, so that a write returning 0 is reported as EIO and not as some earlier
    // error.
    errno = 0;
    const bool written = writeAll(file.fd, static_cast<const uint8_t*>(data), size) && ::fsync(file.fd) == 0;
    // Saved now, because close may overwrite errno. The value is used only if writing failed.
    const int writeErrno = failure();
    // On the disk before the rename, or a power cut could leave a renamed empty file.
    if (!file.close() || !written) {
        // If the bytes were written, close is what failed; otherwise the saved code names the
        // first failure.
        const int code = written ? failure() : writeErrno;
        ::unlink(temporary.c_str());
        return code;
    }
    return 0;
}

int renameFlushed(const std::string& temporary, const std::string& path)
{
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        // Saved before unlink can change errno.
        const int code = failure();
        ::unlink(temporary.c_str());
        return code;
    }
    const std::string::size_type slash = path.rfind('/');
    // The slash is kept so that "/a" gives "/" and not an empty name; a bare file name gives ".".
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    FileHandle dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // The rename has already happened, so the result does not depend on this flush.
    if (dir.fd >= 0)
        ::fsync(dir.fd);
    return 0;
}

bool writeFileSafely(const std::string& path, const std::string& bytes, std::string& error)
{
    // The same folder means the same file system, which rename needs; the process id keeps two
    // processes from sharing a temporary file.
    const std::string temporary = path + ".tmp" + std::to_string(::getpid());
    int code = writeFlushedFile(temporary, bytes.data(), bytes.size());
    if (code == 0)
        code = renameFlushed(temporary, path);
    if (code != 0) {
        error = reasonText(code);
        return false;
    }
    return true;
}

bool readFileLimited(const std::string& path, size_t maxBytes, std::string& bytes, bool& tooLarge, std::string& error)
{
    bytes.clear();
    tooLarge = false;
    FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.fd < 0) {
        error = reasonText(errno);
        return false;
    }
    struct stat info {};
    // info starts zeroed, so after a failed fstat the folder test below is false and the general
    // reason is given.
    if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? reasonText(EISDIR) : "keine gew\xf6hnliche Datei";
        return false;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = reasonText(errno);
            return false;
        }
        if (n == 0)
            return true;
        // Tested before appending, so bytes never exceeds maxBytes. A longer file returns true
        // with tooLarge set, and bytes keeps the pieces read so far: with a limit of 100000, one
        // full 65536-byte piece stays and a second is refused.
        if (bytes.size() + size_t(n) > maxBytes) {
            tooLarge = true;
            return true;
        }
        bytes.append(buffer, size_t(n));
    }
}
