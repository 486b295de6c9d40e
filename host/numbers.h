// Numbers in the words of command lines and scripts: the whole word, no
// sign or space around it unless the type takes a sign.
#pragma once
#include <charconv>
#include <cstdlib>
#include <string>
#include <type_traits>

namespace host {

template <class T>
bool parse_number(const std::string& text, T& value) {
    if (text.empty()) return false;
    if constexpr (std::is_floating_point_v<T>) {
        // the page build's C++ library reads no floating point with from_chars
        if (text.front() == ' ' || text.front() == '\t' || text.front() == '+') return false;
        char* end = nullptr;
        value = T(std::strtod(text.c_str(), &end));
        return end == text.c_str() + text.size();
    } else {
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        return ec == std::errc() && end == text.data() + text.size();
    }
}

}  // namespace host
