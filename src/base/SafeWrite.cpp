#include "base/SafeWrite.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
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

bool writeAll(int fd, const std::string& bytes)
{
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += size_t(n);
    }
    return true;
}

}  // namespace

bool writeFileSafely(const std::string& path, const std::string& bytes, std::string& error)
{
    const std::string temporary = path + ".tmp" + std::to_string(::getpid());
    FileHandle file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (file.fd < 0) {
        error = reasonText(errno);
        return false;
    }
    const bool written = writeAll(file.fd, bytes) && ::fsync(file.fd) == 0;
    const int writeErrno = errno;
    if (!file.close() || !written) {
        error = reasonText(written ? errno : writeErrno);
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        error = reasonText(errno);
        ::unlink(temporary.c_str());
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
        if (bytes.size() + size_t(n) > maxBytes) {
            tooLarge = true;
            return true;
        }
        bytes.append(buffer, size_t(n));
    }
}
