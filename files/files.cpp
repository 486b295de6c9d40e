#include "files/files.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace files {

namespace {

// The temporary file's pattern: hidden, beside the file it will replace.
std::string temp_pattern(const std::string& path) {
    std::size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return dir + "." + name + ".XXXXXX";
}

// The process's umask, read once: the only way to read it sets it.
mode_t process_umask() {
    static const mode_t mask = [] {
        mode_t m = ::umask(022);
        ::umask(m);
        return m;
    }();
    return mask;
}

std::string system_error(int err) { return ::strerror(err ? err : EIO); }

}  // namespace

Output::Output(std::string path) : path_(std::move(path)) {
    std::string pattern = temp_pattern(path_);
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0) {
        fail(errno);
        return;
    }
    temp_ = name.data();
    // mkstemp makes it 0600; the player's files are as readable as any other.
    ::fchmod(fd_, 0666 & ~process_umask());
}

Output::~Output() { discard(); }

void Output::fail(int err) {
    if (error_.empty()) error_ = system_error(err);
}

void Output::discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

bool Output::write(const void* data, std::size_t size) {
    const char* at = static_cast<const char*>(data);
    while (!failed() && size > 0) {
        ssize_t n = ::write(fd_, at, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            fail(n < 0 ? errno : ENOSPC);
            break;
        }
        at += n;
        size -= std::size_t(n);
    }
    return !failed();
}

bool Output::write_at(std::uint64_t offset, const void* data, std::size_t size) {
    const char* at = static_cast<const char*>(data);
    while (!failed() && size > 0) {
        ssize_t n = ::pwrite(fd_, at, size, off_t(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            fail(n < 0 ? errno : ENOSPC);
            break;
        }
        at += n;
        offset += std::uint64_t(n);
        size -= std::size_t(n);
    }
    return !failed();
}

// The data on disk and the file closed; on failure nothing is left.
bool Output::finish() {
    if (fd_ >= 0) {
        if (!failed() && ::fsync(fd_) != 0) fail(errno);
        if (::close(fd_) != 0) fail(errno);
        fd_ = -1;
    }
    if (failed()) discard();
    return !failed();
}

bool Output::commit() {
    if (!finish()) return false;
    if (::rename(temp_.c_str(), path_.c_str()) != 0) {
        fail(errno);
        discard();
        return false;
    }
    temp_.clear();
    return true;
}

bool Output::commit_new(const std::string& path) {
    taken_ = false;
    if (!finish()) return false;
    // a link cannot replace a file: the one atomic "only if new"
    if (::link(temp_.c_str(), path.c_str()) != 0) {
        if (errno == EEXIST) return !(taken_ = true);
        fail(errno);
        discard();
        return false;
    }
    discard();
    return true;
}

bool write_whole(const std::string& path, const void* data, std::size_t size, std::string* error) {
    Output out(path);
    bool ok = out.write(data, size) && out.commit();
    if (!ok && error) *error = out.error();
    return ok;
}

namespace {

// The file open for reading when it is a regular file, else -1 with the
// reason in 'r'. 'size' gets its size.
int open_regular(const std::string& path, bool follow_links, Read& r, std::uint64_t& size) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (follow_links ? 0 : O_NOFOLLOW));
    if (fd < 0) {
        const int err = errno;
        r.status = err == ENOENT ? Read::missing : err == ELOOP ? Read::refused : Read::failed;
        r.error = err == ELOOP ? "a symbolic link" : system_error(err);
        return -1;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        r.error = system_error(errno);
    } else if (!S_ISREG(st.st_mode)) {
        r.status = Read::refused;
        r.error = S_ISDIR(st.st_mode) ? "a folder" : "not a regular file";
    } else {
        size = std::uint64_t(st.st_size);
        return fd;
    }
    ::close(fd);
    return -1;
}

// Up to 'most' bytes from where the file stands, to its end, which may
// have moved since it was measured at 'size'.
bool read_up_to(int fd, std::size_t most, std::uint64_t size, Read& r) {
    std::size_t got = 0;
    while (got < most) {
        r.bytes.resize(std::min<std::uint64_t>(most, std::max<std::uint64_t>(got + 65536, size)));
        ssize_t n = ::read(fd, r.bytes.data() + got, r.bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            r.error = system_error(errno);
            r.bytes.clear();
            return false;
        }
        if (n == 0) break;
        got += std::size_t(n);
    }
    r.bytes.resize(got);
    return true;
}

}  // namespace

Read read(const std::string& path, std::size_t limit, bool follow_links) {
    Read r;
    std::uint64_t size = 0;
    const int fd = open_regular(path, follow_links, r, size);
    if (fd < 0) return r;
    // one byte past the limit tells a file that is too large
    if (size <= limit && read_up_to(fd, limit + 1, size, r)) r.status = Read::ok;
    if (r.status == Read::ok ? r.bytes.size() > limit : r.error.empty()) {
        r.status = Read::refused;
        r.error = "larger than " + std::to_string(limit) + " bytes";
        r.bytes.clear();
    }
    ::close(fd);
    return r;
}

Read read_start(const std::string& path, std::size_t bytes, bool follow_links) {
    Read r;
    std::uint64_t size = 0;
    const int fd = open_regular(path, follow_links, r, size);
    if (fd < 0) return r;
    if (read_up_to(fd, bytes, size, r)) r.status = Read::ok;
    ::close(fd);
    return r;
}

}  // namespace files
