#include "engine/JsonText.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

#include <fmt/format.h>

namespace pf {

namespace {

// Reads the text for the parser and counts what it has read, so that a value can be placed in it.
struct CountingReader {
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;
    const char* at = nullptr;
    size_t* read = nullptr;
    reference operator*() const { return *at; }
    CountingReader& operator++() {
        ++at;
        ++*read;
        return *this;
    }
    CountingReader operator++(int) {
        CountingReader before = *this;
        ++*this;
        return before;
    }
    bool operator==(const CountingReader& o) const { return at == o.at; }
    bool operator!=(const CountingReader& o) const { return at != o.at; }
};

// Builds the value as nlohmann's own parser does, knowing at each value the key it is given for.
class CheckedBuilder {
  public:
    CheckedBuilder(Json& root, const std::string& text, const std::string& file, const size_t& read)
        : root_(root), text_(text), file_(file), read_(read) {}

    bool null() { return put(nullptr); }
    bool boolean(bool v) { return put(v); }
    bool number_integer(Json::number_integer_t v) {
        if (v < INT32_MIN || v > INT32_MAX) refuseNumber(fmt::format("whole number {} is out of range", v));
        return put(v);
    }
    bool number_unsigned(Json::number_unsigned_t v) {
        if (v > static_cast<uint64_t>(INT32_MAX))
            refuseNumber(fmt::format("whole number {} is out of range", v));
        return put(v);
    }
    bool number_float(Json::number_float_t v, const std::string& token) {
        if (!(std::fabs(v) <= FLT_MAX)) refuseNumber(fmt::format("number {} is out of range", token));
        return put(v);
    }
    bool string(std::string& v) { return put(std::move(v)); }
    bool binary(Json::binary_t& v) { return put(std::move(v)); }
    bool start_object(std::size_t) { return open(Json::object()); }
    bool key(std::string& k) {
        key_ = k;
        path_.back().name = k;
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t byte, const std::string&, const nlohmann::detail::exception& e) {
        std::string what = e.what();
        if (e.id == 406) { // a number beyond a double's range: what nlohmann calls an overflow
            auto [start, token] = numberBefore(byte);
            throw JsonTextError(
                fmt::format("{}: key \"{}\": number {} is out of range", where(start), keyPath(), token));
        }
        auto cut = what.find(": ", what.find("column"));
        std::string detail = cut == std::string::npos ? what : what.substr(cut + 2);
        if (detail.rfind("syntax error ", 0) == 0) detail = detail.substr(13);
        throw JsonTextError(fmt::format("{}: syntax error: {}", where(byte ? byte - 1 : 0), detail));
    }

  private:
    struct Level {
        Json* value;
        std::string name; // the key being read, in an object
    };

    Json* place(Json&& v) {
        if (path_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Level& top = path_.back();
        if (top.value->is_array()) {
            top.value->push_back(std::move(v));
            return &top.value->back();
        }
        Json& slot = (*top.value)[key_];
        slot = std::move(v);
        return &slot;
    }
    bool put(Json&& v) {
        place(std::move(v));
        return true;
    }
    bool open(Json&& v) {
        if (path_.size() >= static_cast<size_t>(kMaxJsonDepth))
            throw JsonTextError(fmt::format("{}: key \"{}\": nested deeper than {} levels",
                                            where(read_ ? read_ - 1 : 0), keyPath(), kMaxJsonDepth));
        // The key of this object's parent is spent once the object is placed.
        Json* made = place(std::move(v));
        path_.push_back({made, {}});
        return true;
    }
    bool close() {
        path_.pop_back();
        return true;
    }

    // The key the value being read is given for: objects[2].position[0].
    std::string keyPath() const {
        std::string k;
        for (size_t i = 0; i < path_.size(); ++i) {
            const Level& l = path_[i];
            // An outer list already holds the list or object being read; the innermost not yet.
            if (l.value->is_array())
                k += fmt::format("[{}]", l.value->size() - (i + 1 < path_.size() ? 1 : 0));
            else
                k += (k.empty() ? "" : ".") + l.name;
        }
        return k.empty() ? "(top)" : k;
    }

    // Where the number that was just read starts, and the number: it ends before the character the
    // parser read after it (or at the end of the text).
    std::pair<size_t, std::string> numberBefore(size_t end) const {
        auto inNumber = [](char c) {
            return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
        };
        end = std::min(end, text_.size());
        while (end > 0 && !inNumber(text_[end - 1]))
            --end;
        size_t start = end;
        while (start > 0 && inNumber(text_[start - 1]))
            --start;
        return {start, text_.substr(start, std::min<size_t>(end - start, 40))};
    }

    [[noreturn]] void refuseNumber(const std::string& what) {
        throw JsonTextError(
            fmt::format("{}: key \"{}\": {}", where(numberBefore(read_).first), keyPath(), what));
    }

    // "<file>:<line>:<column>" of a byte of the text.
    std::string where(size_t byte) const {
        size_t line = 1, col = 1;
        for (size_t i = 0; i < byte && i < text_.size(); ++i) {
            if (text_[i] == '\n') {
                ++line;
                col = 1;
            } else {
                ++col;
            }
        }
        return fmt::format("{}:{}:{}", file_, line, col);
    }

    Json& root_;
    const std::string& text_;
    const std::string& file_;
    const size_t& read_;
    std::vector<Level> path_;
    std::string key_;
};

} // namespace

Json parseJsonText(const std::string& text, const std::string& file) {
    Json root;
    size_t read = 0;
    CheckedBuilder builder(root, text, file, read);
    CountingReader first{text.data(), &read}, last{text.data() + text.size(), &read};
    Json::sax_parse(first, last, &builder);
    return root;
}

} // namespace pf
