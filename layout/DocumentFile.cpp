/*
 * Loads a text document from disk immediately or through a web request that finishes later, behind
 * one object that hides the difference. StartDocumentRead chooses the route; the caller waits for
 * IsDone and then calls TakeText, which falls back to a second copy and finally to a fixed
 * message.
 */
#include "layout/DocumentFile.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/net/WebClient.h"
#include "platform/store/Files.h"
#include "platform/store/Folders.h"

namespace qb {

std::shared_ptr<DocumentRead> StartDocumentRead(Engine& engine, const std::string& fileName) {
    auto read = std::make_shared<DocumentRead>();
    const Folders* folders = engine.Service<Folders>();
    read->path_ = JoinPath(folders != nullptr ? folders->streamingAssets : std::string(), fileName);
    // The fallback is kept only if it is a plain path, since TakeText reads it from disk, and only
    // if it differs from the path that would already have failed.
    if (folders != nullptr && !folders->assets.empty() && !IsUrl(folders->assets)) {
        std::string own = JoinPath(JoinPath(folders->assets, "StreamingAssets"), fileName);
        if (own != read->path_) read->ownCopy_ = std::move(own);
    }
    const std::string local = FileUrlPath(read->path_);
    if (IsUrl(read->path_) && local.empty()) {
        if (WebClient* web = engine.Service<WebClient>()) {
            read->request_ = web->Get(read->path_);
        } else {
            // With request_ still null the read counts as done and not ok, so TakeText goes
            // straight to the fallback.
            Log("document " + read->path_ + ": no web client to fetch it with");
        }
        return read;
    }
    Result<std::string> text = ReadText(local.empty() ? read->path_ : local);
    if (text) {
        read->text_ = std::move(text).Value();
        read->ok_ = true;
    } else {
        Log("document " + read->path_ + ": " + text.ErrorText());
    }
    return read;
}

bool DocumentRead::Succeeded() const {
    if (request_ == nullptr) return ok_;
    if (!request_->IsDone()) return false;
    // A failed fetch keeps the panel's own text instead of showing an empty document.
    if (request_->Failed()) {
        Log("document " + path_ + ": the fetch failed (" + request_->Error() + ")");
        return false;
    }
    return true;
}

std::string DocumentRead::TakeText() {
    // Text read from disk is moved out, so take it once.
    if (Succeeded()) return request_ != nullptr ? request_->Text() : std::move(text_);
    if (!ownCopy_.empty()) {
        Result<std::string> own = ReadText(ownCopy_);
        if (own) {
            Log("document " + path_ + ": showing the game's own copy, " + ownCopy_);
            return std::move(own).Value();
        }
        Log("document " + ownCopy_ + ": " + own.ErrorText());
    }
    return std::string(kDocumentNotLoaded);
}

}  // namespace qb
