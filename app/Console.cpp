/*
 * Runs one text command at a time against a live engine. A line loses its comment and is split
 * into words, and the first word picks a handler from a map. The handler gets all the words, with
 * the command name at index 0, and the untouched rest of the line. An error from a handler ends
 * the script, while a failed `expect` is only counted and the script goes on. Pointer and scroll
 * commands just queue events; of the commands here, `frames` and `seconds` are the ones that call
 * the host's frame function.
 */
#include "app/Console.h"

#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"

namespace qb {
namespace {

using nlohmann::json;

// Words are separated by blanks; a word in double quotes may hold blanks ("Main Camera").
// `ends` receives the offset just past each word, so the rest of a line can be taken verbatim.
std::vector<std::string> SplitWords(const std::string& line, std::vector<std::size_t>* ends = nullptr) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (true) {
        i = line.find_first_not_of(" \t\r", i);
        if (i == std::string::npos) break;
        std::string word;
        // The quotes are dropped only when the closing one ends the word. An unclosed "Main Camera
        // gives the two words "Main and Camera, and "a"b stays one word with its quotes.
        if (line[i] == '"') {
            const std::size_t close = line.find('"', i + 1);
            if (close != std::string::npos &&
                (close + 1 == line.size() || line[close + 1] == ' ' || line[close + 1] == '\t')) {
                word = line.substr(i + 1, close - i - 1);
                i = close + 1;
                words.push_back(word);
                if (ends != nullptr) ends->push_back(i);
                continue;
            }
        }
        // With no blank left, find_first_of returns npos, and the minimum turns that into the end
        // of the line.
        const std::size_t end = std::min(line.find_first_of(" \t\r", i), line.size());
        words.push_back(line.substr(i, end - i));
        i = end;
        if (ends != nullptr) ends->push_back(i);
    }
    return words;
}

// The text after the first `skip` words, trimmed.
std::string RestAfter(const std::string& line, std::size_t skip) {
    // For "set A B.c  5" and skip 3, the third word ends at offset 9, the next non-blank is at 11,
    // and the result is "5". Quotes in the rest survive, which JSON values need.
    std::vector<std::size_t> ends;
    const auto words = SplitWords(line, &ends);
    if (skip == 0) {
        const std::size_t start = line.find_first_not_of(" \t");
        return start == std::string::npos ? std::string()
                                          : line.substr(start, line.find_last_not_of(" \t\r") - start + 1);
    }
    // Also keeps ends[skip - 1] below in range.
    if (words.size() <= skip) return {};
    const std::size_t start = line.find_first_not_of(" \t", ends[skip - 1]);
    if (start == std::string::npos) return {};
    const std::size_t end = line.find_last_not_of(" \t\r");
    return line.substr(start, end - start + 1);
}

// A comment starts at a '#' at the start of the line or after a blank, outside a quoted string, so that
// colours such as "#ff8800" stay part of their value.
std::string StripComment(const std::string& line) {
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char ch = line[i];
        // A quote after a backslash does not toggle, so an escaped quote inside a JSON string does
        // not end it.
        if (ch == '"' && (i == 0 || line[i - 1] != '\\')) quoted = !quoted;
        if (ch == '#' && !quoted && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
    }
    return line;
}

// One command runs at most this much: a script that asks for more is wrong, not patient. Ten million
// frames are about 46 hours of play at 60 frames a second; a day of game time is longer than any run.
constexpr long kMaxScriptFrames = 10'000'000;
constexpr double kLongFrameMs = 8;  // what `frametimes on` keeps unless told: half a 60 Hz frame
constexpr double kMaxScriptSeconds = 86400;

// The whole text must be a number: "5x" leaves characters over and fails, and "inf", "nan" or an
// overflowing "1e999" fail the finite test. `out` is overwritten even on failure.
bool ParseNumber(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out);
}

// Exceptions are switched off, so bad or empty text comes back as a discarded value, which `out`
// then holds.
bool ParseJson(const std::string& text, json& out) {
    out = json::parse(text, nullptr, false);
    return !out.is_discarded();
}

// Follows "a.b[2].c" into a state object.
const json* FollowKey(const json& root, std::string_view key) {
    // Walks by pointer without copying, so the result points into `root` and is valid only as long
    // as `root` is. An empty key returns `root` itself.
    const json* node = &root;
    std::size_t i = 0;
    while (i < key.size()) {
        if (key[i] == '.') {
            ++i;
            continue;
        }
        if (key[i] == '[') {
            const std::size_t close = key.find(']', i);
            if (close == std::string_view::npos) return nullptr;
            const std::string index(key.substr(i + 1, close - i - 1));
            double n = 0;
            // The sign is tested before the cast to an unsigned type, and the size before the
            // element is taken; a failed test means "no such key", not an error of its own.
            if (!ParseNumber(index, n) || !node->is_array() || n < 0 || static_cast<std::size_t>(n) >= node->size())
                return nullptr;
            node = &(*node)[static_cast<std::size_t>(n)];
            i = close + 1;
            continue;
        }
        const std::size_t end = key.find_first_of(".[", i);
        const std::string name(key.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i));
        // The lookup on a const object needs a key that exists, so `contains` has to come first.
        if (!node->is_object() || !node->contains(name)) return nullptr;
        node = &(*node)[name];
        i = end == std::string_view::npos ? key.size() : end;
    }
    return node;
}

}  // namespace

// The lambda receives itself as `self` because it cannot name itself while it is being defined;
// nested arrays and objects recurse through it.
Result<bool> CompareJson(const json& got, std::string_view op, const json& want) {
    auto equal = [](const json& a, const json& b, auto& self) -> bool {
        // Integers and fractions meet as doubles, so 1 equals 1.0.
        if (a.is_number() && b.is_number()) {
            const double x = a.get<double>(), y = b.get<double>();
            // The tolerance grows with the wanted value but never drops below 0.0001: wanting 2000
            // allows 0.2 either way, wanting 0.5 allows 0.0001.
            return std::abs(x - y) <= 1e-4 * std::max(1.0, std::abs(y));
        }
        if (a.is_array() && b.is_array()) {
            if (a.size() != b.size()) return false;
            for (std::size_t i = 0; i < a.size(); ++i) {
                if (!self(a[i], b[i], self)) return false;
            }
            return true;
        }
        if (a.is_object() && b.is_object()) {
            // With equal sizes, finding each key of `a` in `b` is enough to prove that the key
            // sets match.
            if (a.size() != b.size()) return false;
            for (auto it = a.begin(); it != a.end(); ++it) {
                if (!b.contains(it.key()) || !self(it.value(), b[it.key()], self)) return false;
            }
            return true;
        }
        return a == b;
    };
    if (op == "==") return equal(got, want, equal);
    if (op == "!=") return !equal(got, want, equal);
    if (op == "<" || op == "<=" || op == ">" || op == ">=") {
        // A value that is not a number makes the comparison false rather than an error, so
        // `expect` reports a failure and the script continues.
        if (!got.is_number() || !want.is_number()) return false;
        const double x = got.get<double>(), y = want.get<double>();
        if (op == "<") return x < y;
        // The inclusive forms share the tolerance of ==, the strict ones do not: 1.00005 <= 1
        // holds, and so does 1.00005 > 1.
        if (op == "<=") return x <= y || equal(got, want, equal);
        if (op == ">") return x > y;
        return x >= y || equal(got, want, equal);
    }
    return Error{"unknown comparison \"" + std::string(op) + "\" (use == != < <= > >=)"};
}

// The engine and the stream are kept as plain pointers and must outlive the console. The handlers
// capture `this`, so the console must also stay where it is while they are in use.
Console::Console(Engine& engine, FrameRunner runFrame, std::ostream& out)
    : engine_(&engine), runFrame_(std::move(runFrame)), out_(&out) {
    using W = const std::vector<std::string>&;
    using R = const std::string&;
    commands_["frames"] = [this](W w, R) { return Frames(w); };
    commands_["seconds"] = [this](W w, R) { return Seconds(w); };
    // Four names share one handler, which tells them apart by w[0].
    for (const char* c : {"tap", "down", "move", "up"}) commands_[c] = [this](W w, R) { return Pointer(w); };
    commands_["scroll"] = [this](W w, R) { return Scroll(w); };
    commands_["call"] = [this](W w, R r) { return Call(w, r); };
    commands_["get"] = [this](W w, R) { return Get(w); };
    commands_["set"] = [this](W w, R r) { return Set(w, r); };
    commands_["state"] = [this](W w, R) { return State(w); };
    commands_["expect"] = [this](W w, R r) { return Expect(w, r); };
    commands_["clock"] = [this](W w, R r) { return ClockCommand(w, r); };
    commands_["frametimes"] = [this](W w, R) { return FrameTimesCommand(w); };
    // Prints the rest of the line as typed, quotes included, without outer blanks or a trailing
    // comment.
    commands_["print"] = [this](W, R r) {
        *out_ << r << "\n";
        return Status{};
    };
    commands_["quit"] = [this](W, R) {
        quit_ = true;
        return Status{};
    };
}

// A name that is already taken, even a built-in one, gets the new handler.
void Console::AddCommand(std::string name, Command command) { commands_[std::move(name)] = std::move(command); }

// `quit_` and `failed_` are not reset here, so a second script on the same console inherits both.
// A quit requested from the engine does not end the loop: later lines still run, but `frames` and
// `seconds` then run no frames.
int Console::Run(std::istream& script, std::ostream& err) {
    std::string line;
    int number = 0;
    while (!quit_ && std::getline(script, line)) {
        // Blank and comment lines count too, so the number in a message matches the script's own
        // lines, starting at 1.
        ++number;
        if (auto ran = RunLine(line); !ran) {
            err << "script:" << number << ": " << ran.ErrorText() << "\n";
            out_->flush();
            // A script error outranks failed expects: the status is 2 however many were counted
            // before.
            return 2;
        }
    }
    out_->flush();
    return failed_ > 0 ? 1 : 0;
}

Status Console::RunLine(const std::string& raw) {
    // Stripping comes first so that the words and the rest are cut from the same text.
    const std::string line = StripComment(raw);
    std::vector<std::string> words = SplitWords(line);
    if (words.empty()) return {};
    auto it = commands_.find(words[0]);
    if (it == commands_.end()) return Error{"unknown command \"" + words[0] + "\""};
    // `words` still holds the command name but the rest does not, so handlers that skip to w[3] in
    // the words skip only two words in the rest.
    return it->second(words, RestAfter(line, 1));
}

GameObject* Console::FindObject(std::string_view path) const {
    Scene& scene = engine_->scene();
    // The emptiness test guards path[0].
    if (!path.empty() && path[0] == '@') {
        const std::string_view type = path.substr(1);
        GameObject* found = nullptr;
        scene.ForEach([&](GameObject& o) {
            // Keeps the first match: without it an object visited later could replace `found`.
            if (found != nullptr) return false;
            for (const auto& c : o.components()) {
                // Type names must match exactly, and a component already marked destroyed does not
                // count.
                if (!c->destroyed() && c->TypeName() == type) found = &o;
            }
            return found == nullptr;
        });
        return found;
    }
    // Any slash makes the text a path of names; without one it is a single name.
    if (path.find('/') != std::string_view::npos) return scene.FindPath(path);
    return scene.Find(path, true);
}

// When an object carries two live components of one type, the first is the one reached. The object
// keeps ownership of the result.
Component* Console::FindComponent(GameObject& object, std::string_view type) const {
    for (const auto& c : object.components()) {
        if (!c->destroyed() && c->TypeName() == type) return c.get();
    }
    return nullptr;
}

void Console::RunFrames(long count) {
    // Both quit flags are checked before each frame, so a quit raised during a frame stops the
    // rest.
    for (long i = 0; i < count && !quit_ && !engine_->quitRequested(); ++i) runFrame_();
}

Status Console::Frames(const std::vector<std::string>& w) {
    double n = 0;
    // "2.5" is refused, while "1e3" passes as 1000.
    if (w.size() != 2 || !ParseNumber(w[1], n) || n < 0 || n != std::floor(n)) return Error{"usage: frames N"};
    // The bound also keeps the value within the range of `long` before the cast.
    if (n > static_cast<double>(kMaxScriptFrames))
        return Error{"frames: at most " + std::to_string(kMaxScriptFrames) + " at a time, got " + w[1]};
    RunFrames(static_cast<long>(n));
    return {};
}

Status Console::FrameTimesCommand(const std::vector<std::string>& w) {
    FrameTimes& times = engine_->frameTimes();
    // Stays at the default unless a third word overwrites it: `on` uses 8, `on 12` uses 12.
    double limit = kLongFrameMs;
    // The report can be read while recording or after it stopped; the prefix tells which.
    if (w.size() == 1) {
        *out_ << (times.on() ? "" : "(not recording) ") << times.Report();
        return {};
    }
    if (w[1] == "off" && w.size() == 2) {
        times.Stop();
        return {};
    }
    if (w[1] == "on" && (w.size() == 2 || (w.size() == 3 && ParseNumber(w[2], limit) && limit >= 0))) {
        times.Start(limit);
        return {};
    }
    return Error{"usage: frametimes [on [MS] | off]"};
}

// Waits in game time by running frames, so it may overshoot by part of the last frame. `seconds 0`
// runs none.
Status Console::Seconds(const std::vector<std::string>& w) {
    double s = 0;
    if (w.size() != 2 || !ParseNumber(w[1], s) || s < 0) return Error{"usage: seconds S"};
    if (s > kMaxScriptSeconds)
        return Error{"seconds: at most " + std::to_string(static_cast<int>(kMaxScriptSeconds)) + " at a time, got " +
                     w[1]};
    const double start = engine_->time().time, startUnscaled = engine_->time().unscaledTime;
    // With the game paused by a time scale of 0, real time bounds the wait instead; a tiny time scale
    // or frame time still stops at the frame bound.
    for (long frames = 0; !quit_ && !engine_->quitRequested() && engine_->time().time - start < s - 1e-9; ++frames) {
        // Unscaled time counts from the start of the command, not of the pause: with `seconds 5`
        // and a pause after 2 s at normal speed, 3 more seconds end the wait.
        if (engine_->time().timeScale <= 0 && engine_->time().unscaledTime - startUnscaled >= s) break;
        if (frames >= kMaxScriptFrames)
            return Error{"seconds: " + w[1] + " s did not pass in " + std::to_string(kMaxScriptFrames) + " frames"};
        runFrame_();
    }
    return {};
}

Status Console::Pointer(const std::vector<std::string>& w) {
    double x = 0, y = 0;
    if (w.size() != 3 || !ParseNumber(w[1], x) || !ParseNumber(w[2], y)) return Error{"usage: " + w[0] + " X Y"};
    const Vec2 p{static_cast<float>(x), static_cast<float>(y)};
    Input& input = engine_->input();
    if (w[0] == "tap") {
        // Both events are queued together, press before release, with no frame run in between.
        input.Queue({PointerEventKind::Down, p});
        input.Queue({PointerEventKind::Up, p});
    } else if (w[0] == "down") {
        input.Queue({PointerEventKind::Down, p});
    } else if (w[0] == "move") {
        input.Queue({PointerEventKind::Move, p});
    } else {
        input.Queue({PointerEventKind::Up, p});
    }
    return {};
}

Status Console::Scroll(const std::vector<std::string>& w) {
    double x = 0, y = 0, up = 0, right = 0;
    if ((w.size() != 4 && w.size() != 5) || !ParseNumber(w[1], x) || !ParseNumber(w[2], y) || !ParseNumber(w[3], up) ||
        (w.size() == 5 && !ParseNumber(w[4], right)))
        return Error{"usage: scroll X Y NOTCHES [SIDEWAYS]"};
    Input& input = engine_->input();
    // The move goes first so that the pointer is at X Y when the scroll is queued. The typed order
    // is vertical, then sideways, but the vector takes sideways first: `scroll 100 200 -3` queues
    // a move to (100, 200) and a scroll of (0, -3).
    input.Queue({PointerEventKind::Move, {static_cast<float>(x), static_cast<float>(y)}});
    input.QueueScroll({static_cast<float>(right), static_cast<float>(up)});
    return {};
}

Status Console::Call(const std::vector<std::string>& w, const std::string& rest) {
    if (w.size() < 3) return Error{"usage: call PATH TYPE.OPERATION [ARG]"};
    GameObject* o = FindObject(w[1]);
    if (o == nullptr) return Error{"no object \"" + w[1] + "\""};
    // The first dot separates the type from the operation.
    const auto dot = w[2].find('.');
    if (dot == std::string::npos) return Error{"expected TYPE.OPERATION, got \"" + w[2] + "\""};
    Component* c = FindComponent(*o, w[2].substr(0, dot));
    if (c == nullptr) return Error{"object \"" + w[1] + "\" has no component " + w[2].substr(0, dot)};
    const OpInfo* op = c->type()->FindOp(w[2].substr(dot + 1));
    if (op == nullptr) return Error{std::string(c->TypeName()) + " has no operation " + w[2].substr(dot + 1)};
    const std::string argText = RestAfter(rest, 2);
    json arg = nullptr;
    // A string operation takes a JSON string without its quotes, and any other text, such as 42,
    // as it stands. Other kinds must be valid JSON. With no text, `arg` stays null and ParseOpArg
    // decides whether that will do.
    if (!argText.empty() && (op->arg != ArgKind::String || !ParseJson(argText, arg) || !arg.is_string())) {
        if (op->arg == ArgKind::String) arg = argText;  // bare words are a string argument
        else if (!ParseJson(argText, arg)) return Error{"bad argument \"" + argText + "\""};
    }
    OpArg value;
    if (auto err = ParseOpArg(op->arg, arg, value); !err) return Error{w[2] + ": " + err.ErrorText()};
    // Runs at once, within this line, not in a later frame.
    op->call(*c, value);
    return {};
}

// `at` is the index of the path word; the caller must have checked that the word after it exists
// too. `label` is filled as soon as the object is found, `out` only on success.
Status Console::ReadField(const std::vector<std::string>& w, std::size_t at, json& out, std::string& label) const {
    GameObject* o = FindObject(w[at]);
    if (o == nullptr) return Error{"no object \"" + w[at] + "\""};
    const std::string& target = w[at + 1];
    label = w[at] + " " + target;
    // A leading dot reads from the object's description instead of a component field, and the key
    // may go on with further names and [n] indices.
    if (!target.empty() && target[0] == '.') {
        const json state = DescribeObject(*o);
        const json* node = FollowKey(state, std::string_view(target).substr(1));
        if (node == nullptr) return Error{"state of \"" + w[at] + "\" has no key " + target};
        // Copied, because `node` points into `state`, which ends with this block.
        out = *node;
        return {};
    }
    const auto dot = target.find('.');
    if (dot == std::string::npos) return Error{"expected TYPE.FIELD, got \"" + target + "\""};
    Component* c = FindComponent(*o, target.substr(0, dot));
    if (c == nullptr) return Error{"object \"" + w[at] + "\" has no component " + target.substr(0, dot)};
    const FieldInfo* f = c->type()->FindField(target.substr(dot + 1));
    if (f == nullptr) return Error{std::string(c->TypeName()) + " has no field " + target.substr(dot + 1)};
    out = f->get(*c);
    return {};
}

Status Console::Get(const std::vector<std::string>& w) {
    if (w.size() != 3) return Error{"usage: get PATH TYPE.FIELD"};
    json value;
    std::string label;
    if (auto read = ReadField(w, 1, value, label); !read) return read;
    *out_ << label << " = " << PrintJson(value) << "\n";
    return {};
}

namespace {
// Lets a JSON value given to `set` name other objects in the same forms as a command's PATH. The
// second argument is ignored, so names are not looked up relative to the object being changed.
class ConsoleResolver final : public RefResolver {
public:
    explicit ConsoleResolver(const Console& console) : console_(&console) {}
    GameObject* Resolve(const std::string& path, const GameObject&) const override {
        return console_->FindObject(path);
    }

private:
    const Console* console_;
};
}  // namespace

Status Console::Set(const std::vector<std::string>& w, const std::string& rest) {
    // At least four words, not exactly four: JSON with blanks, such as [1, 2], splits into
    // several.
    if (w.size() < 4) return Error{"usage: set PATH TYPE.FIELD <json>"};
    GameObject* o = FindObject(w[1]);
    if (o == nullptr) return Error{"no object \"" + w[1] + "\""};
    const auto dot = w[2].find('.');
    if (dot == std::string::npos) return Error{"expected TYPE.FIELD, got \"" + w[2] + "\""};
    Component* c = FindComponent(*o, w[2].substr(0, dot));
    if (c == nullptr) return Error{"object \"" + w[1] + "\" has no component " + w[2].substr(0, dot)};
    const FieldInfo* f = c->type()->FindField(w[2].substr(dot + 1));
    if (f == nullptr) return Error{std::string(c->TypeName()) + " has no field " + w[2].substr(dot + 1)};
    json value;
    // Taken from the rest because splitting strips quotes: for "red" the word is red, which is not
    // JSON.
    const std::string text = RestAfter(rest, 2);
    if (!ParseJson(text, value)) return Error{"not valid JSON: " + text};
    // A local is enough here: it lives until the setter has returned.
    const ConsoleResolver resolver(*this);
    if (auto err = f->set(*c, value, {&resolver, o}); !err) return Error{w[2] + ": " + err.ErrorText()};
    return {};
}

Status Console::State(const std::vector<std::string>& w) {
    if (w.size() != 2) return Error{"usage: state PATH"};
    GameObject* o = FindObject(w[1]);
    if (o == nullptr) return Error{"no object \"" + w[1] + "\""};
    *out_ << PrintJson(DescribeObject(*o)) << "\n";
    return {};
}

Status Console::Expect(const std::vector<std::string>& w, const std::string& rest) {
    if (w.size() < 5) return Error{"usage: expect PATH TYPE.FIELD OP <json>"};
    json want;
    // Skips the path, the field and the operator, leaving the wanted value with its quotes and
    // blanks.
    const std::string text = RestAfter(rest, 3);
    if (!ParseJson(text, want)) return Error{"not valid JSON: " + text};
    json got;
    std::string label;
    // A missing object or field is a script error and stops the run; it does not count as a failed
    // expectation.
    if (auto read = ReadField(w, 1, got, label); !read) return read;
    const Result<bool> compared = CompareJson(got, w[3], want);
    if (!compared) return compared.GetError();
    const bool held = compared.Value();
    const std::string what = label + " " + w[3] + " " + PrintJson(want);
    if (held) {
        *out_ << "ok: " << what << "\n";
    } else {
        // The handler still returns success, so later lines run and Run reports the failure as
        // status 1 at the end.
        ++failed_;
        *out_ << "FAIL: " << what << " (got " << PrintJson(got) << ")\n";
    }
    return {};
}

Status Console::ClockCommand(const std::vector<std::string>& w, const std::string& rest) {
    Clock& clock = engine_->clock();
    // `+90m` becomes 90 times 60, or 5400 seconds; without a unit the number is seconds. `+h`
    // leaves an empty number and ends in the usage error.
    if (w.size() == 2 && w[1].size() >= 2 && w[1][0] == '+') {
        const char unit = w[1].back();
        double scale = 1;
        std::string number = w[1].substr(1);
        if (unit == 'h' || unit == 'm' || unit == 's') {
            scale = unit == 'h' ? 3600 : unit == 'm' ? 60 : 1;
            number.pop_back();
        }
        double n = 0;
        if (!ParseNumber(number, n) || n < 0) return Error{"usage: clock +N[h|m|s]"};
        // A clock not yet fixed is pinned at its present reading, so the step counts from now.
        // Neither form of the command undoes the fixing.
        if (!clock.fixed()) clock.SetFixed(clock.Now());
        clock.Advance(n * scale);
        return {};
    }
    if (w.size() == 3 && w[1] == "=") {
        const auto t = Clock::Parse(w[2]);
        if (!t) return Error{"bad time \"" + w[2] + "\" (expected YYYY-MM-DDTHH:MM:SS)"};
        clock.SetFixed(*t);
        return {};
    }
    (void)rest;
    return Error{"usage: clock +N[h|m|s] | clock = YYYY-MM-DDTHH:MM:SS"};
}

}  // namespace qb
