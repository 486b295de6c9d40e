#include "files/files.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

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

}  // namespace

Output::Output(std::string path) : path_(std::move(path)), temp_(temp_pattern(path_)) {
    std::vector<char> name(temp_.begin(), temp_.end());
    name.push_back('\0');
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0) {
        temp_.clear();
        fail(errno);
        return;
    }
    temp_ = name.data();
    // mkstemp makes it 0600; the player's files are as readable as any other.
    ::fchmod(fd_, 0666 & ~process_umask());
}

Output::~Output() { discard(); }

void Output::fail(int err) {
    if (error_.empty()) error_ = ::strerror(err ? err : EIO);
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

bool Output::commit() {
    if (!failed() && ::fsync(fd_) != 0) fail(errno);
    if (fd_ >= 0 && ::close(fd_) != 0) fail(errno);
    fd_ = -1;
    if (!failed() && ::rename(temp_.c_str(), path_.c_str()) != 0) fail(errno);
    if (failed()) {
        discard();
        return false;
    }
    temp_.clear();
    return true;
}

bool write_whole(const std::string& path, const void* data, std::size_t size, std::string* error) {
    Output out(path);
    bool ok = out.write(data, size) && out.commit();
    if (!ok && error) *error = out.error();
    return ok;
}

}  // namespace files
