// The files kept on the player's behalf. A write goes to a fresh temporary
// file beside the old one and takes its place only once it is whole
// (every write and the close checked, the data on disk): a failed write
// leaves the old file as it was and nothing beside it. A read never waits
// (a FIFO, a device), takes regular files only and never more than the
// format can need.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace files {

// A new file that replaces 'path' when it is committed; until then the old
// file is untouched. Dropped without a commit, it leaves nothing behind.
class Output {
public:
    explicit Output(std::string path);
    ~Output();
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    // False once anything has failed; the first failure is kept.
    bool write(const void* data, std::size_t size);
    // Overwrites what was written at 'offset' (a header with the lengths).
    bool write_at(std::uint64_t offset, const void* data, std::size_t size);
    // Puts the data to disk, closes it and renames it over 'path'.
    bool commit();
    // The same under 'path' (in the same folder) only if no file of that
    // name is there: when one is, false with taken() true, and the file
    // stays ready for another name.
    bool commit_new(const std::string& path);
    bool taken() const { return taken_; }
    bool failed() const { return !error_.empty(); }
    // What went wrong, as the system said it ("No space left on device").
    const std::string& error() const { return error_; }

private:
    void fail(int err);
    bool finish();
    void discard();

    std::string path_, temp_;
    int fd_ = -1;
    bool taken_ = false;
    std::string error_;
};

// The whole of 'data' as the new content of 'path'; on failure the reason
// goes to 'error' when given.
bool write_whole(const std::string& path, const void* data, std::size_t size, std::string* error = nullptr);

struct Read {
    enum Status { ok, missing, refused, failed } status = failed;
    std::string bytes;  // ok: the whole file
    std::string error;  // else what stood in the way ("not a regular file")
};

// The whole file at 'path', when it is a regular file of at most 'limit'
// bytes. A link is followed only when 'follow_links' (a file the player
// names; never one the program keeps).
Read read(const std::string& path, std::size_t limit, bool follow_links);
// The first 'bytes' bytes of a regular file (all of a shorter one).
Read read_start(const std::string& path, std::size_t bytes, bool follow_links);

}  // namespace files
