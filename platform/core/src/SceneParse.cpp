// A scene file parsed a piece at a time. The file's root holds the objects and each object its children;
// a list of them that is long in text is cut out of its holder, which is parsed with an empty list in its
// place, and each entry is parsed on its own (and cut again where it is long itself). Every piece is whole
// JSON parsed by the library, so the tree is the one the whole text gives; where any piece is not valid,
// the whole text is parsed once more for the library's message.
#include <cstddef>
#include <deque>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/ReadFile.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/src/SceneText.h"

namespace qb {
namespace {

using nlohmann::json;

struct Span {
    std::size_t begin = 0;
    std::size_t end = 0;  // one past the last byte
    std::size_t size() const { return end - begin; }
};

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The end of the string whose opening quote is at `at` (one past its closing quote), or npos.
std::size_t StringEnd(std::string_view text, std::size_t at) {
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        if (text[i] == '\\') ++i;
        else if (text[i] == '"') return i + 1;
    }
    return std::string_view::npos;
}

// The end of the bracketed value that opens at `at` (one past its closing bracket), or npos.
std::size_t ValueEnd(std::string_view text, std::size_t at) {
    int depth = 0;
    for (std::size_t i = at; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            i = StringEnd(text, i);
            if (i == std::string_view::npos) return i;
            --i;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            if (--depth == 0) return i + 1;
        }
    }
    return std::string_view::npos;
}

// Where the object in `object` holds `key` as a list: the list's brackets and its entries (without the
// blanks around them). Nothing when the object has no such list, or names the key more than once.
struct Entries {
    Span list;
    std::vector<Span> entries;
};
bool FindList(std::string_view text, Span object, std::string_view key, Entries& out) {
    std::size_t i = object.begin;
    while (i < object.end && Blank(text[i])) ++i;
    if (i >= object.end || text[i] != '{') return false;
    int found = 0;
    for (++i; i < object.end; ++i) {
        const char c = text[i];
        if (c == '"') {
            const std::size_t end = StringEnd(text, i);
            if (end == std::string_view::npos || end > object.end) return false;
            const std::string_view name = text.substr(i + 1, end - i - 2);
            std::size_t j = end;
            while (j < object.end && Blank(text[j])) ++j;
            if (j >= object.end || text[j] != ':') return false;
            for (++j; j < object.end && Blank(text[j]);) ++j;
            if (j >= object.end) return false;
            std::size_t valueEnd = j;
            if (text[j] == '{' || text[j] == '[') valueEnd = ValueEnd(text, j);
            else if (text[j] == '"') valueEnd = StringEnd(text, j);
            else
                while (valueEnd < object.end && text[valueEnd] != ',' && text[valueEnd] != '}') ++valueEnd;
            if (valueEnd == std::string_view::npos || valueEnd > object.end) return false;
            if (name == key) {
                if (++found > 1 || text[j] != '[') return false;
                out.list = {j, valueEnd};
            }
            i = valueEnd - 1;
        }
    }
    if (found != 1) return false;
    // The entries: the spans between the list's top-level commas, blanks trimmed.
    const std::size_t close = out.list.end - 1;
    const auto add = [&](std::size_t begin, std::size_t end, bool last) {
        while (begin < end && Blank(text[begin])) ++begin;
        while (end > begin && Blank(text[end - 1])) --end;
        if (!last || begin < end || !out.entries.empty()) out.entries.push_back({begin, end});
    };
    std::size_t start = out.list.begin + 1;
    for (std::size_t k = start; k < close; ++k) {
        const char c = text[k];
        if (c == '"') {
            k = StringEnd(text, k) - 1;
        } else if (c == '{' || c == '[') {
            k = ValueEnd(text, k) - 1;
        } else if (c == ',') {
            add(start, k, false);
            start = k + 1;
        }
    }
    add(start, close, true);
    return true;
}

}  // namespace

struct SceneParse::Pieces {
    // A piece of text to parse into `into`; a long one is cut at the list named `key`.
    struct Piece {
        Span span;
        json* into;
        const char* key;
    };
    std::string path;
    std::string text;
    std::size_t longPiece;
    json tree;
    std::deque<Piece> todo;
    Status failed;
    bool read = false;
    bool done = false;

    bool ParseOne() {
        const Piece piece = todo.front();
        todo.pop_front();
        const std::string_view all(text);
        Entries list;
        if (piece.span.size() > longPiece && FindList(all, piece.span, piece.key, list)) {
            std::string holder;
            holder.reserve(piece.span.size() - list.list.size() + 2);
            holder.append(all.substr(piece.span.begin, list.list.begin - piece.span.begin));
            holder.append("[]");
            holder.append(all.substr(list.list.end, piece.span.end - list.list.end));
            if (!ParseInto(holder, *piece.into)) return false;
            json& entries = (*piece.into)[piece.key];
            entries = json::array();
            // Sized once: the entries are parsed into their places, which never move.
            for (std::size_t i = 0; i < list.entries.size(); ++i) entries.push_back(nullptr);
            for (std::size_t i = 0; i < list.entries.size(); ++i) todo.push_front({});
            for (std::size_t i = 0; i < list.entries.size(); ++i) todo[i] = {list.entries[i], &entries[i], "children"};
            return true;
        }
        return ParseInto(all.substr(piece.span.begin, piece.span.size()), *piece.into);
    }

    static bool ParseInto(std::string_view piece, json& into) {
        into = json::parse(piece, nullptr, false);
        return !into.is_discarded();
    }
};

SceneParse::SceneParse(std::string path, std::size_t longPieceBytes) : pieces_(std::make_unique<Pieces>()) {
    pieces_->path = std::move(path);
    pieces_->longPiece = longPieceBytes;
}

SceneParse::~SceneParse() = default;

bool SceneParse::Step(const std::function<bool()>& enough) {
    Pieces& p = *pieces_;
    if (!p.read && !p.done) {
        // The file is read in the first slice, not by the frame that asks for it.
        p.read = true;
        auto text = ReadText(p.path);
        if (!text) {
            p.failed = Error{p.path + ": cannot read the scene file: " + text.ErrorText()};
            p.done = true;
            return true;
        }
        p.text = std::move(text).Value();
        p.todo.push_back({{0, p.text.size()}, &p.tree, "objects"});
        if (enough()) return false;
    }
    while (!p.done) {
        if (!p.ParseOne()) {
            // Broken somewhere: the whole text says where, as a parse at once would.
            p.todo.clear();
            Result<json> whole = ParseSceneText(p.path, p.text);
            if (whole) p.tree = std::move(whole).Value();
            else p.failed = whole.GetError();
            p.done = true;
        }
        if (p.todo.empty()) p.done = true;
        if (!p.done && enough()) return false;
    }
    return true;
}

Result<nlohmann::json> SceneParse::Take() {
    if (!pieces_->failed) return pieces_->failed.GetError();
    return std::move(pieces_->tree);
}

}  // namespace qb
