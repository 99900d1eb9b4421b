#pragma once
// Reading a document of the text panels from the streaming-assets folder: a plain file read when the
// folder is a path, a web request when it is a URL (as inside an Android package). A routine waits on
// the read with WaitUntilDone, then takes the text.
#include <memory>
#include <string>

#include "platform/net/WebRequest.h"

namespace qb {

class Engine;

class DocumentRead {
public:
    bool IsDone() const { return request_ == nullptr || request_->IsDone(); }
    // Once done: whether the text arrived. A failed read is logged with the file named.
    bool Succeeded() const;
    std::string TakeText();
    const std::string& path() const { return path_; }

private:
    friend std::shared_ptr<DocumentRead> StartDocumentRead(Engine& engine, const std::string& fileName);
    std::string path_;
    std::string text_;
    bool ok_ = false;
    std::shared_ptr<WebRequest> request_;
};

std::shared_ptr<DocumentRead> StartDocumentRead(Engine& engine, const std::string& fileName);

}  // namespace qb
