// The controller's streamed text assets (button captions and the leaderboard id) and its leaderboard
// calls. A text asset is read from the asset folder, or fetched when that folder is only reachable as
// a URL.
#include "gameplay/GameManager.h"

#include "gameplay/GameAccess.h"
#include "gameplay/Score.h"
#include "platform/core/Log.h"
#include "platform/net/WebClient.h"
#include "platform/os/GameService.h"
#include "platform/store/Files.h"
#include "platform/store/Folders.h"
#include "platform/ui/Text.h"
#include "services/Launch.h"

namespace qb {
namespace {

// A caption is a button's word or two and the leaderboard id a short name: a line is kept up to this
// many bytes (cut where a character starts), and the lines past the first few are never used. A
// caption is compared with what was laid out every frame it is drawn, so an 8 MiB line would cost
// milliseconds a frame for the rest of the run.
constexpr std::size_t kMaxLineBytes = 256;
constexpr std::size_t kLinesKept = 16;

std::string KeptLine(std::string_view line, const std::string& name, std::size_t number) {
    if (line.size() <= kMaxLineBytes) return std::string(line);
    std::size_t cut = kMaxLineBytes;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    Log(name + ": line " + std::to_string(number + 1) + " is " + std::to_string(line.size()) +
        " bytes long; its first " + std::to_string(cut) + " are kept");
    return std::string(line.substr(0, cut));
}

// Cut at line feeds only: a carriage return stays on its line, and a final line feed leaves an empty
// last line. Only the first kLinesKept lines are kept.
std::vector<std::string> SplitLines(std::string_view text, const std::string& name) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (lines.size() < kLinesKept) {
        const std::size_t lf = text.find('\n', start);
        const std::size_t end = lf == std::string_view::npos ? text.size() : lf;
        lines.push_back(KeptLine(text.substr(start, end - start), name, lines.size()));
        if (lf == std::string_view::npos) break;
        start = lf + 1;
    }
    return lines;
}

}  // namespace

Routine GameManager::LaunchProbeAnswer(std::shared_ptr<WebRequest> request) {
    co_await WaitUntilDone{request};
    const bool connected = !request->Failed();
    StoreLaunchNet(engine(), connected);
    if (connected && !filesTxtLoading_) {
        filesTxtLoading_ = true;
        LoadFilesTxt();
    }
}

void GameManager::LoadFilesTxt() {
    StartRoutine(AndroidLoadStreamAssets("NamesButton.txt", 0));
    StartRoutine(AndroidLoadStreamAssets("id.txt", 1));
}

Routine GameManager::AndroidLoadStreamAssets(std::string name, std::int32_t id) {
    const Folders* folders = engine().Service<Folders>();
    if (folders == nullptr) co_return;
    const std::string path = JoinPath(folders->streamingAssets, name);
    std::string text;
    const std::string local = FileUrlPath(path);
    if (IsUrl(path) && local.empty()) {
        WebClient* web = engine().Service<WebClient>();
        if (web == nullptr) co_return;
        std::shared_ptr<WebRequest> request = web->Get(path);
        co_await WaitUntilDone{request};
        // A failed fetch changes nothing, as a missing file: the scene's captions stay.
        if (request->Failed()) {
            Log("text asset " + path + ": the fetch failed (" + request->Error() + ")");
            co_return;
        }
        text = request->Text();
    } else {
        Result<std::string> read = ReadText(local.empty() ? path : local);
        if (!read.HasValue()) {
            Log("text asset " + read.ErrorText());
            co_return;  // a missing file ends this routine and changes nothing
        }
        text = std::move(read).Value();
    }
    const std::vector<std::string> lines = SplitLines(text, name);
    if (id == 0) {
        strokes2 = lines;
        // Line 0 captions the first two texts, lines 1 and 2 the next; a missing line stops here.
        static constexpr std::size_t kLineOf[] = {0, 0, 1, 2};
        for (std::size_t i = 0; i < 4 && i < txtStrokes2.size(); ++i) {
            if (kLineOf[i] >= lines.size()) break;
            if (txtStrokes2[i] != nullptr) txtStrokes2[i]->text = lines[kLineOf[i]];
        }
    } else if (id == 1 && lines.size() > 1) {
        leaderbordId = lines[1];
        ReportKeptBest();  // the desktop board's rows of an offline start join this id
    }
}

void GameManager::ProcessAuthentication(bool success) {
    if (!success || score == nullptr) return;
    if (auto* s = score->GetComponent<Score>()) ReportScore(s->bestScore, leaderbordId);
}

void GameManager::ReportScore(std::int64_t value, const std::string& leaderboardID) {
    if (auto* service = engine().Service<GameService>()) service->ReportScore(value, leaderboardID, [](bool) {});
}

void GameManager::ShowLeaderboard() {
    if (auto* service = engine().Service<GameService>()) service->ShowLeaderboard();
}

}  // namespace qb
