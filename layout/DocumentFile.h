#pragma once
// Reading a document of the text panels from the streaming-assets folder: a plain file read when the
// folder is a path, a web request when it is a URL (as inside an Android package). A routine waits on
// the read with WaitUntilDone, then takes the text.
#include <memory>
#include <string>
#include <string_view>

#include "platform/net/WebRequest.h"

namespace qb {

class Engine;

// What a panel shows for a document that could not be read from anywhere.
inline constexpr std::string_view kDocumentNotLoaded = "This document could not be loaded.";

class DocumentRead {
public:
    bool IsDone() const { return request_ == nullptr || request_->IsDone(); }
    // Once done: whether the text arrived. A failed read is logged with the file named.
    bool Succeeded() const;
    // Once done: the text read; after a failure the game's own copy of the document (the one shipped
    // in the assets, when the text came from elsewhere) or, when that cannot be read either,
    // kDocumentNotLoaded. A document never stays at its panel's placeholder.
    std::string TakeText();
    const std::string& path() const { return path_; }

private:
    friend std::shared_ptr<DocumentRead> StartDocumentRead(Engine& engine, const std::string& fileName);
    std::string path_;
    std::string ownCopy_;  // the shipped copy's path, when path_ is somewhere else
    std::string text_;
    bool ok_ = false;
    std::shared_ptr<WebRequest> request_;
};

std::shared_ptr<DocumentRead> StartDocumentRead(Engine& engine, const std::string& fileName);

}  // namespace qb
