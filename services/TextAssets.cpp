// The controller's streamed text assets (button captions and the leaderboard id) and its leaderboard
// calls. A text asset is read from the asset folder, or fetched when that folder is only reachable as
// a URL.
#include "gameplay/GameManager.h"

#include "gameplay/GameAccess.h"
#include "gameplay/Score.h"
#include "platform/net/WebClient.h"
#include "platform/os/GameService.h"
#include "platform/store/Files.h"
#include "platform/store/Folders.h"
#include "platform/ui/Text.h"

namespace qb {
namespace {

// Cut at line feeds only: a carriage return stays on its line, and a final line feed leaves an empty
// last line.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t lf = text.find('\n', start);
        if (lf == std::string::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, lf - start));
        start = lf + 1;
    }
}

}  // namespace

void GameManager::LoadFilesTxt() {
    StartRoutine(AndroidLoadStreamAssets("NamesButton.txt", 0));
    StartRoutine(AndroidLoadStreamAssets("id.txt", 1));
}

Routine GameManager::AndroidLoadStreamAssets(std::string name, std::int32_t id) {
    const Folders* folders = engine().Service<Folders>();
    if (folders == nullptr) co_return;
    const std::string path = JoinPath(folders->streamingAssets, name);
    std::string text;
    if (IsUrl(path)) {
        WebClient* web = engine().Service<WebClient>();
        if (web == nullptr) co_return;
        std::shared_ptr<WebRequest> request = web->Get(path);
        co_await WaitUntilDone{request};
        text = request->Text();  // a failed fetch is not told apart: its empty text is one empty line
    } else {
        Result<std::string> read = ReadText(path);
        if (!read.HasValue()) co_return;  // a missing file ends this routine and changes nothing
        text = read.Value();
    }
    const std::vector<std::string> lines = SplitLines(text);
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
