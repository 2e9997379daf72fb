#ifndef TESTS_SUPPORT_CASES_H
#define TESTS_SUPPORT_CASES_H

// Table rows for value-parameterised tests: each row named after its `name` member,
// and bytes shown readably when a failing row is printed (escapes for control and
// high bytes, long texts shortened), so that names and messages never carry raw bytes.

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace testingSupport {

// Names each case of a value-parameterised test after the `name` member of its row.
struct caseName {
    template <class Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& row) const {
        return row.param.name;
    }
};

// Bytes as a quoted C-like literal; a text longer than `limit` shows its start, its end
// and its length.
inline std::string shown(const std::string& bytes, std::size_t limit = 80) {
    auto quote = [](const std::string& part) {
        static const char hex[] = "0123456789abcdef";
        std::string out;
        for (char ch : part) {
            unsigned char c = static_cast<unsigned char>(ch);
            switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '"':
                out += "\\\"";
                break;
            default:
                if (c < 0x20 || c >= 0x7f) {
                    out += "\\x";
                    out += hex[c >> 4];
                    out += hex[c & 15];
                } else {
                    out += ch;
                }
            }
        }
        return out;
    };
    std::string out = "\"";
    if (bytes.size() <= limit) {
        out.append(quote(bytes)).append("\"");
        return out;
    }
    out.append(quote(bytes.substr(0, limit / 2))).append("\"...\"");
    out.append(quote(bytes.substr(bytes.size() - limit / 4))).append("\" (");
    out.append(std::to_string(bytes.size())).append(" bytes)");
    return out;
}

inline std::string shown(const std::vector<std::string>& words) {
    std::string out = "{";
    for (std::size_t i = 0; i < words.size(); ++i) {
        out.append(i == 0 ? "" : ", ").append(shown(words[i]));
    }
    return out + "}";
}

// Exact comparison of two byte strings; a failure shows both readably and where they
// first differ.
inline ::testing::AssertionResult sameBytes(const std::string& actual,
                                            const std::string& expected) {
    if (actual == expected) {
        return ::testing::AssertionSuccess();
    }
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) {
        ++at;
    }
    const std::size_t from = at < 20 ? 0 : at - 20;
    return ::testing::AssertionFailure()
           << "got      " << shown(actual) << "\nexpected " << shown(expected)
           << "\nfirst difference at byte " << at << ": got " << shown(actual.substr(from, 40))
           << ", expected " << shown(expected.substr(from, 40));
}

}  // namespace testingSupport

#endif
