/*
 * Wraps PCRE2: a pattern is compiled once into an owned handle, which Matches then runs repeatedly
 * over a subject to collect the matched strings.
 */
#include "platform/text/Regex.h"

#include <pcre2.h>

namespace qb {

// Owns the PCRE2 handle. Defined here so that the header needs no PCRE2 types.
struct Regex::Compiled {
    pcre2_code* code = nullptr;
    ~Compiled() { pcre2_code_free(code); }
};

Regex::Regex(std::unique_ptr<Compiled> compiled) : compiled_(std::move(compiled)) {}
// The moves and the destructor are defaulted here because unique_ptr needs the complete Compiled
// to delete it.
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;
Regex::~Regex() = default;

Result<Regex> Regex::Compile(std::string_view pattern, Options options) {
    std::uint32_t flags = 0;
    if (options.ignoreCase) flags |= PCRE2_CASELESS;
    if (options.dotAll) flags |= PCRE2_DOTALL;
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), flags, &errorCode,
                                     &errorOffset, nullptr);
    if (code == nullptr) {
        PCRE2_UCHAR message[256];
        pcre2_get_error_message(errorCode, message, sizeof message);
        return Error{"pattern \"" + std::string(pattern) + "\": " + reinterpret_cast<const char*>(message) +
                         " at offset " + std::to_string(errorOffset),
                     errorOffset};
    }
    // Matching compiled to machine code is much faster; without it the interpreter gives the same answers.
    pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
    auto compiled = std::make_unique<Compiled>();
    compiled->code = code;
    return Regex(std::move(compiled));
}

std::vector<std::string> Regex::Matches(std::string_view subject) const {
    std::vector<std::string> found;
    pcre2_match_data* data = pcre2_match_data_create_from_pattern(compiled_->code, nullptr);
    if (data == nullptr) return found;
    const auto* bytes = reinterpret_cast<PCRE2_SPTR>(subject.data());
    PCRE2_SIZE at = 0;
    // The end position itself is tried, since an empty match can occur there: a* on "baa" gives
    // "", "aa" and "".
    while (at <= subject.size()) {
        // The whole subject is passed with an offset, not a shortened copy, so anchors and
        // lookbehinds still see the text before it.
        const int rc = pcre2_match(compiled_->code, bytes, subject.size(), at, 0, data, nullptr);
        if (rc < 0) break;  // no further match (or a resource limit: what was found so far stands)
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
        const PCRE2_SIZE start = ovector[0], end = ovector[1];
        found.emplace_back(subject.substr(start, end - start));
        // Stepping one byte past an empty match keeps the loop from finding it forever.
        at = end > start ? end : end + 1;
    }
    pcre2_match_data_free(data);
    return found;
}

}  // namespace qb
