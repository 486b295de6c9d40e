// The virtual drive C: over the data folder. DOS paths, relative to the
// current directory or absolute, with either slash; names match without
// regard to case; a path that climbs above the root, names another drive or
// follows a link out of the data folder is not found.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "files/files.h"
#include "pc/dos.h"
#include "pc/machine/machine.h"

namespace fs = std::filesystem;

namespace pc {
namespace {

std::string data_dir = "data";
std::string cwd = "\\BIN";
// A folder under the root kept elsewhere on this computer: its DOS name and
// the folder that holds it; no name for none.
std::string mount_name, mount_dir;

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The path's components from the root, or nothing when it is not on C:.
std::optional<std::vector<std::string>> components(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    if (path.size() >= 2 && path[1] == ':') {
        if (std::toupper(static_cast<unsigned char>(path[0])) != 'C') return std::nullopt;
        path.erase(0, 2);
    }
    if (path.empty() || path[0] != '\\') path = cwd + "\\" + path;
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (at <= path.size()) {
        std::size_t end = std::min(path.find('\\', at), path.size());
        std::string part = path.substr(at, end - at);
        at = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (parts.empty()) return std::nullopt;
            parts.pop_back();
            continue;
        }
        if (part.find_first_of(":*?\"<>|") != std::string::npos) return std::nullopt;
        parts.push_back(part);
    }
    return parts;
}

// The entry of 'dir' whose name matches without regard to case; an exact
// match first, else the first in name order.
std::optional<fs::path> find_entry(const fs::path& dir, const std::string& name) {
    std::error_code ec;
    if (fs::exists(dir / name, ec)) return dir / name;
    std::vector<fs::path> matches;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (lower(entry.path().filename().string()) == lower(name)) matches.push_back(entry.path());
    if (matches.empty()) return std::nullopt;
    return *std::min_element(matches.begin(), matches.end());
}

// A symbolic link in the data folder may point anywhere on this computer:
// what 'p' reaches, every link followed, must lie inside the folder. A link
// to nothing is refused as well, since writing through it would create its
// target.
bool on_drive(const fs::path& p, const fs::path& top) {
    std::error_code ec;
    fs::path root = fs::canonical(top, ec);
    if (ec) return false;
    bool present = fs::symlink_status(p, ec).type() != fs::file_type::not_found;
    fs::path real = present ? fs::canonical(p, ec) : fs::canonical(p.parent_path(), ec) / p.filename();
    if (ec) return false;
    return std::mismatch(root.begin(), root.end(), real.begin(), real.end()).first == root.end();
}

std::optional<fs::path> resolve(const char* path, bool create) {
    auto parts = components(path);
    if (!parts || parts->empty()) return std::nullopt;
    const bool mounted = !mount_name.empty() && lower((*parts)[0]) == lower(mount_name);
    const fs::path top = mounted ? mount_dir : data_dir;
    fs::path at = top;
    for (std::size_t i = mounted ? 1 : 0; i < parts->size(); ++i) {
        auto found = find_entry(at, (*parts)[i]);
        bool last = i + 1 == parts->size();
        if (!found && last && create) {
            at /= lower((*parts)[i]);
            break;
        }
        if (!found) return std::nullopt;
        at = *found;
    }
    if (!on_drive(at, top)) return std::nullopt;
    std::error_code ec;
    if (!fs::is_regular_file(at, ec) && !(create && !fs::exists(at, ec))) return std::nullopt;
    return at;
}

}  // namespace

void set_data_dir(const std::string& path) { data_dir = path; }

void mount_folder(const std::string& dos_name, const std::string& path) {
    mount_name = path.empty() ? "" : dos_name;
    mount_dir = path;
}

void set_cwd(const std::string& dos_dir) {
    std::string dir = dos_dir;
    std::replace(dir.begin(), dir.end(), '/', '\\');
    if (dir.size() >= 2 && dir[1] == ':') dir.erase(0, 2);
    while (dir.size() > 1 && dir.back() == '\\') dir.pop_back();
    cwd = dir.empty() || dir == "\\" ? "" : dir;
}

}  // namespace pc

// Files are always binary here: the programs read only pictures and sound
// resources.
std::FILE* dos::fopen(const char* path, const char* mode) {
    if (!path || !mode) return nullptr;
    bool create = mode[0] == 'w' || mode[0] == 'a';
    auto file = pc::resolve(path, create);
    if (!file) return nullptr;
    std::string host_mode = mode;
    host_mode.erase(std::remove(host_mode.begin(), host_mode.end(), 't'), host_mode.end());
    if (host_mode.find('b') == std::string::npos) host_mode += 'b';
    return std::fopen(file->c_str(), host_mode.c_str());
}

int dos::writefile(const char* path, const void* data, std::size_t size) {
    if (!path) return 0;
    auto file = pc::resolve(path, true);
    return file && files::write_whole(file->string(), data, size);
}
