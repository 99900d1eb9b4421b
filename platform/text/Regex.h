#pragma once
// Regular expressions with backtracking, Perl-style semantics (PCRE2 underneath): greedy repetitions
// give back characters until the rest of the pattern matches, classes take ranges by character code
// ("[.-:]" is the full stop, the slash, the digits and the colon). Subjects and patterns are bytes:
// letters fold case in ASCII only, and any other byte matches only itself.
//
//   auto address = Regex::Compile("(www\\.)[a-z]+", {.ignoreCase = true});
//   if (address) for (const std::string& m : address.Value().Matches(text)) ...
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"

namespace qb {

struct RegexOptions {
    bool ignoreCase = false;
    bool dotAll = false;  // "." also matches a line feed
};

class Regex {
public:
    using Options = RegexOptions;

    // A pattern that does not compile gives an error with the offset of the problem.
    static Result<Regex> Compile(std::string_view pattern, Options options = {});

    Regex(Regex&&) noexcept;
    Regex& operator=(Regex&&) noexcept;
    ~Regex();

    // The whole matched strings, left to right, none overlapping the one before; an empty match moves
    // on by one byte.
    std::vector<std::string> Matches(std::string_view subject) const;

private:
    struct Compiled;
    explicit Regex(std::unique_ptr<Compiled> compiled);
    std::unique_ptr<Compiled> compiled_;
};

}  // namespace qb
