// The files kept on the player's behalf. A write goes to a fresh temporary
// file beside the old one and takes its place only once it is whole
// (every write and the close checked, the data on disk): a failed write
// leaves the old file as it was and nothing beside it.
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
    // Puts the data to disk, closes it and renames it over 'path'.
    bool commit();
    bool failed() const { return !error_.empty(); }
    // What went wrong, as the system said it ("No space left on device").
    const std::string& error() const { return error_; }

private:
    void fail(int err);
    void discard();

    std::string path_, temp_;
    int fd_ = -1;
    std::string error_;
};

// The whole of 'data' as the new content of 'path'; on failure the reason
// goes to 'error' when given.
bool write_whole(const std::string& path, const void* data, std::size_t size, std::string* error = nullptr);

}  // namespace files
