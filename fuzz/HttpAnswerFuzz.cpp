// An HTTP answer as the request service sees it: header lines up to the first empty line, then the body. The
// header values read back within their own rules, a download accepts only an answer that continues its partial
// file, and the body reads as JSON or as the envelope without throwing.
#include <filesystem>

#include "engine/net/HttpHeaders.h"
#include "fuzz/FuzzSupport.h"
#include "game/platform/net/DownLoadTask.h"
#include "game/platform/net/HttpAnswer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Scratch& scratch = fuzz::Scratch::Get();
    const std::string bytes = fuzz::AsText(data, size);
    const size_t split = bytes.find("\n\n");
    const std::string headText = bytes.substr(0, split);
    const std::string body = split == std::string::npos ? std::string() : bytes.substr(split + 2);

    engine::HttpResponseHead head;
    size_t start = 0;
    while (start <= headText.size()) {
        size_t end = headText.find('\n', start);
        if (end == std::string::npos) end = headText.size();
        head.AddLine(std::string_view(headText).substr(start, end - start));
        start = end + 1;
    }
    const int status = head.Status();
    FUZZ_CHECK(status == 0 || (status >= 100 && status <= 999), "a status out of three digits");
    if (auto range = engine::ParseContentRange(head.Header("Content-Range"))) {
        FUZZ_CHECK(range->first <= range->last, "a range that ends before it starts");
        FUZZ_CHECK(!range->total || *range->total > range->last, "a range past its total");
    }
    (void)head.ContentLength();

    // A download that holds 300 bytes on disk already.
    scratch.ClearData();
    Tierfall::DownLoadTask task;
    task.pathName = scratch.DataDir() + "/part";
    task.nowLength = 300;
    const bool accepted = task.ReceiveResponse(head);
    if (accepted) {
        const bool whole = status == 416 && engine::ParseUnsatisfiedRange(head.Header("Content-Range")) == 300u;
        FUZZ_CHECK(status == 200 || status == 206 || whole, "an error answer was taken for the file");
        if (status == 206) {
            auto range = engine::ParseContentRange(head.Header("Content-Range"));
            FUZZ_CHECK(range && range->first == 300, "a range that does not continue the partial file was accepted");
        }
        FUZZ_CHECK(task.sumLength >= task.nowLength, "the announced total is below what is on disk");
    }

    Tierfall::HttpAnswer answer = Tierfall::ReadJsonAnswer(body);
    FUZZ_CHECK(answer.ok || !answer.problem.empty(), "a failed parse without a reason");
    Tierfall::HttpEnvelope envelope = Tierfall::ReadEnvelope(body);
    if (envelope.message == Tierfall::HttpMessage::succeed)
        FUZZ_CHECK(answer.ok && answer.json.is_object() && answer.json["code"] == 0,
                   "an envelope without code 0 passed");
    (void)Tierfall::ErrorHintOf(envelope.json);
    return 0;
}
