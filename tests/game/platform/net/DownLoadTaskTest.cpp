/*
 * Runs downloads against a local HTTP server to check how a task resumes, restarts, fails and
 * names its files. A task writes to a partial file named without the extension, then leaves the
 * finished file under its full name. If a partial file exists, the request asks for the bytes
 * after it, and the server's status and Content-Range decide what happens to it. The route
 * handlers run on the server's threads, while the tests step frames until a finish or defeat
 * callback has been counted.
 */
#include "game/platform/net/DownLoadTask.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <mutex>

#include "game/platform/net/NetworkManage.h"
#include "support/LocalHttpServer.h"
#include "support/NetFixture.h"
#include "support/TempFolder.h"

namespace {

using namespace Tierfall;
using engine::LogLevel;
using testsupport::LocalHttpServer;

std::string Pattern(size_t size) {
    std::string bytes(size, '\0');
    // The i / 256 term keeps the blocks from repeating: byte 0 is 0 and byte 256 is 1. Without it,
    // data shifted by 256 bytes would look right.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    return bytes;
}

std::vector<std::string> Listing(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        names.push_back(entry.path().string());
    // The directory iterator promises no order, so two listings can be compared only once sorted.
    std::sort(names.begin(), names.end());
    return names;
}

// Counts the callbacks of one download. The lambdas capture this, so the object must stay where it
// is until the task has ended.
struct Progress {
    int finished = 0;
    int defeated = 0;
    int continued = 0;
    DownLoadCallback Continue() {
        return [this](DownLoadTask&) { ++continued; };
    }
    DownLoadCallback Finish() {
        return [this](DownLoadTask&) { ++finished; };
    }
    DownLoadCallback Defeat() {
        return [this](DownLoadTask&) { ++defeated; };
    }
    // True after either ending, so a wait stops on a failure too and the test can then say which
    // one it was.
    bool Done() const { return finished + defeated > 0; }
};

class DownLoadTaskTest : public testsupport::NetFixture {
protected:
    std::shared_ptr<DownLoadTask> Download(const std::string& url, Progress& progress) {
        return NetworkManage::Instance().DownLoadRes(url, target, progress.Continue(), progress.Finish(),
                                                     NetworkManage::timeout, HttpLayerType::dowLoadRes,
                                                     progress.Defeat());
    }

    // Must stay declared before target, whose initial value is made from it.
    testsupport::TempFolder folder;
    std::string target = folder.File("res");
};

TEST_F(DownLoadTaskTest, ACutDownloadResumesFromThePartialFile) {
    const std::string file = Pattern(1000);
    std::mutex lock;
    std::vector<std::string> ranges;
    // Switches the server from breaking off to answering in full. It is atomic because the test
    // changes it while the handler reads it on another thread.
    std::atomic<bool> cut{true};
    LocalHttpServer server;
    server.Routes().Get("/files/level.pack", [&](const httplib::Request& req, httplib::Response& res) {
        {
            std::lock_guard<std::mutex> g(lock);
            ranges.push_back(req.get_header_value("Range"));
        }
        if (cut) {
            // Announces the whole file and breaks off after 300 bytes.
            res.status = 200;
            res.set_content_provider(file.size(), "application/octet-stream",
                                     [&](size_t offset, size_t, httplib::DataSink& sink) {
                                         // The first call sends 300 bytes. The next one comes with
                                         // offset 300 and returns false, which drops the
                                         // connection 700 bytes short of the announced length.
                                         if (offset >= 300) return false;
                                         sink.write(file.data(), 300);
                                         return true;
                                     });
            return;
        }
        res.set_content(file, "application/octet-stream");  // the server answers the range itself
    });
    server.Start();

    Progress first;
    auto cutTask = Download(server.Url("/files/level.pack"), first);
    // For level.pack the partial file is level, inside the target folder.
    EXPECT_EQ(cutTask->pathName, target + "/level");
    ASSERT_TRUE(FramesUntil([&] { return first.Done(); }));
    EXPECT_EQ(first.defeated, 1);
    EXPECT_FALSE(log.Contains("-----> 下载完成！"));
    // The bytes that did arrive are kept after the failure, as the second download builds on them.
    ASSERT_EQ(testsupport::ReadFile(target + "/level"), file.substr(0, 300));
    EXPECT_FALSE(testsupport::FileExists(target + "/level.pack"));

    cut = false;
    Progress second;
    auto resumed = Download(server.Url("/files/level.pack"), second);
    // The length of the partial file is already known when the task is returned, before the server
    // has answered.
    EXPECT_EQ(resumed->nowLength, 300);
    ASSERT_TRUE(FramesUntil([&] { return second.Done(); }));
    ASSERT_EQ(second.finished, 1) << resumed->error;
    // Even a fresh download sends a range, starting at 0. The second starts at 300, the first byte
    // not yet on disk.
    EXPECT_EQ(ranges, (std::vector<std::string>{"bytes=0-", "bytes=300-"}));
    // The answer announces just the 700 remaining bytes, so the 300 on disk are added to get the
    // full size. Without them the progress would run past 1.
    EXPECT_EQ(resumed->sumLength, 700 + 300);
    EXPECT_EQ(resumed->nowLength, 1000);
    EXPECT_FLOAT_EQ(resumed->DownloadProgress(), 1.0f);
    // Holds what this task received, not the whole file: the first 300 bytes came from the earlier
    // one.
    EXPECT_EQ(resumed->datas.size(), 700u);
    EXPECT_TRUE(resumed->isDone);
    EXPECT_TRUE(log.Contains("-----> 下载完成！"));
    EXPECT_EQ(testsupport::ReadFile(target + "/level.pack"), file);
    EXPECT_FALSE(testsupport::FileExists(target + "/level"));
}

TEST_F(DownLoadTaskTest, AnswersThatDoNotContinueThePartialFile) {
    const std::string file = Pattern(1000);
    LocalHttpServer server;
    // Ignores the range and sends the whole file again (chunked, so that the test server does not answer the
    // range on its own).
    server.Routes().Get("/whole/a.bin", [&](const httplib::Request&, httplib::Response& res) {
        // Status 200 means the body starts at byte 0 although byte 300 was asked for. Appending it
        // would give a file of 1300 bytes, so the task has to start the file again.
        res.status = 200;
        res.set_chunked_content_provider("application/octet-stream", [&](size_t offset, httplib::DataSink& sink) {
            if (offset >= file.size()) {
                sink.done();
                return true;
            }
            sink.write(file.data() + offset, std::min<size_t>(file.size() - offset, 250));
            return true;
        });
    });
    server.Routes().Get("/wrong/b.bin", [&](const httplib::Request&, httplib::Response& res) {
        res.status = 206;
        // The status fits a resumed download, but the range starts at 0 and not at 300. The task
        // must compare the start and not rely on the 206 alone.
        res.set_header("Content-Range", "bytes 0-999/1000");
        res.set_content_provider(file.size(), "application/octet-stream",
                                 [&](size_t offset, size_t length, httplib::DataSink& sink) {
                                     sink.write(file.data() + offset, length);
                                     return true;
                                 });
    });
    // A partial answer that does not say where it starts (the test server marks a chunked answer to a range
    // request 206 and sends it whole).
    server.Routes().Get("/unsaid/d.bin", [&](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("application/octet-stream", [&](size_t offset, httplib::DataSink& sink) {
            if (offset < file.size()) sink.write(file.data() + offset, file.size() - offset);
            else sink.done();
            return true;
        });
    });
    // Nothing left to send: the partial file is whole (e), or longer than the server's file (f).
    server.Routes().Get(R"(/left/(e|f)\.bin)", [&](const httplib::Request& req, httplib::Response& res) {
        res.status = 416;
        // The total after the slash decides the case. With 300 it equals the partial file, which
        // is therefore complete; with 200 the partial file is longer than the server's and cannot
        // belong to it.
        res.set_header("Content-Range", req.matches[1] == "e" ? "bytes */300" : "bytes */200");
        res.set_content("<html>range not satisfiable</html>", "text/html");
    });
    // An error page (chunked, so that the test server keeps its status instead of answering the range).
    server.Routes().Get("/missing/c.bin", [&](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_chunked_content_provider("text/html", [](size_t offset, httplib::DataSink& sink) {
            static const std::string page = "<html>not here</html>";
            if (offset < page.size()) sink.write(page.data() + offset, page.size() - offset);
            else sink.done();
            return true;
        });
    });
    server.Start();
    std::filesystem::create_directories(target);
    // Each stem gets the first 300 bytes before its download starts, so every request below is a
    // resume.
    for (const char* stem : {"a", "b", "c", "d", "e", "f"}) testsupport::WriteFile(target + "/" + stem, file.substr(0, 300));

    Progress whole;
    auto wholeTask = Download(server.Url("/whole/a.bin"), whole);
    ASSERT_TRUE(FramesUntil([&] { return whole.Done(); }));
    EXPECT_EQ(whole.finished, 1) << wholeTask->error;
    EXPECT_EQ(testsupport::ReadFile(target + "/a.bin"), file);
    // A chunked answer has no length, so the total stays 0 even after success. Code that divides
    // by it must allow for that.
    EXPECT_EQ(wholeTask->sumLength, 0);  // not announced
    EXPECT_EQ(wholeTask->datas.size(), 1000u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "came whole; restarting"));

    Progress wrong, unsaid, missing;
    Download(server.Url("/wrong/b.bin"), wrong);
    Download(server.Url("/unsaid/d.bin"), unsaid);
    Download(server.Url("/missing/c.bin"), missing);
    // The three downloads run side by side, so the wait needs all of them to end.
    ASSERT_TRUE(FramesUntil([&] { return wrong.Done() && unsaid.Done() && missing.Done(); }));
    EXPECT_EQ(wrong.defeated + unsaid.defeated + missing.defeated, 3);
    // The partial files are as they were: no bytes out of place, no error page.
    for (const char* name : {"b", "c", "d"}) {
        EXPECT_EQ(testsupport::ReadFile(target + "/" + name), file.substr(0, 300)) << name;
        EXPECT_FALSE(testsupport::FileExists(target + "/" + name + ".bin")) << name;
    }
    EXPECT_TRUE(log.Contains(LogLevel::Error, "-----> the server's range does not continue"));

    Progress whole416, stale416;
    Download(server.Url("/left/e.bin"), whole416);
    Download(server.Url("/left/f.bin"), stale416);
    ASSERT_TRUE(FramesUntil([&] { return whole416.Done() && stale416.Done(); }));
    EXPECT_EQ(whole416.finished, 1);
    // The file is finished without receiving any data, and the HTML body of the 416 answer must
    // not end up in it.
    EXPECT_EQ(testsupport::ReadFile(target + "/e.bin"), file.substr(0, 300));
    EXPECT_FALSE(testsupport::FileExists(target + "/e"));
    EXPECT_EQ(stale416.defeated, 1);
    // Deleted, because a partial file that is too long would bring the same 416 at every new
    // start.
    EXPECT_FALSE(testsupport::FileExists(target + "/f"));  // the next start begins afresh
    EXPECT_FALSE(testsupport::FileExists(target + "/f.bin"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "-----> HTTP/1.1 404"));
}

TEST_F(DownLoadTaskTest, NamesThatWouldLeaveTheFolderAreRefused) {
    // Counts whatever reaches the server, to prove that a refused name is stopped before any
    // request is sent.
    std::atomic<int> requests{0};
    LocalHttpServer server;
    server.Routes().Get(R"(/.*)", [&](const httplib::Request&, httplib::Response& res) {
        ++requests;
        res.set_content("payload", "application/octet-stream");
    });
    server.Start();
    std::filesystem::create_directories(target);
    const auto before = Listing(folder.Path());
    const std::string base = server.Url("");
    // The names are empty, start with a dot, or hold a separator, a zero byte or a broken escape.
    // Escaped forms such as %2F and %2E%2E count like the characters they stand for. The last
    // entry is put together as a std::string, since a plain literal would end at its zero byte.
    const std::string bad[] = {
        base + "/files/",       base + "/files/..",      base + "/files/.",       base + "/..%2F..%2Fevil.txt",
        base + "/a%2fb.txt",    base + "/a%5Cb.txt",     base + "/a%00b.txt",     base + "/%2E%2E",
        base + "/..\\evil.txt", base + "/bad%zzname.txt", base + "/.hidden",      base + "/x/..zip",
        std::string(base + "/a") + '\0' + "b.txt",
    };
    for (const std::string& url : bad) {
        SCOPED_TRACE(url);
        EXPECT_EQ(DownLoadTask::FileNameOf(url), "");
        Progress progress;
        auto task = Download(url, progress);
        // The caller still gets a task object, marked as not valid, and learns of the refusal
        // through the defeat callback like any other failure.
        EXPECT_FALSE(task->Valid());
        ASSERT_TRUE(FramesUntil([&] { return progress.Done(); }));
        EXPECT_EQ(progress.defeated, 1);
    }
    EXPECT_EQ(requests, 0);
    // The same listing as before means that not even an empty partial file was left behind.
    EXPECT_EQ(Listing(folder.Path()), before);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "-----> refused file name"));

    // Plain names, with a query or an escape that stays inside the name, are kept.
    EXPECT_EQ(DownLoadTask::FileNameOf(base + "/v2/pack.zip?sig=a/b"), "pack.zip");
    // The escape is checked but not decoded, so the file on disk keeps the %20.
    EXPECT_EQ(DownLoadTask::FileNameOf(base + "/my%20pack.zip"), "my%20pack.zip");
    EXPECT_EQ(DownLoadTask::FileNameOf(base + "/README"), "README");
}

TEST_F(DownLoadTaskTest, FramesGoOnWhileASlowServerTrickles) {
    const std::string file = Pattern(2000);
    std::atomic<bool> release{false};
    std::atomic<bool> releasedByClient{false};
    LocalHttpServer server;
    server.Routes().Get("/slow/big.dat", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(file.size(), "application/octet-stream",
                                 [&](size_t offset, size_t, httplib::DataSink& sink) {
                                     if (offset == 1000) {
                                         // Holds the answer half-way until the test releases it.
                                         // The 5000 rounds of 1 ms are an upper limit, so a client
                                         // that blocks makes the test fail and not hang.
                                         for (int i = 0; i < 5000 && !release; ++i)
                                             std::this_thread::sleep_for(std::chrono::milliseconds(1));
                                         // Tells a release by the test from a wait that simply ran
                                         // out.
                                         releasedByClient = release.load();
                                     }
                                     // Pieces of 100 bytes, so the offset hits 1000 exactly, after
                                     // ten of them.
                                     sink.write(file.data() + offset, 100);
                                     return true;
                                 });
    });
    server.Start();
    Progress progress;
    auto task = Download(server.Url("/slow/big.dat"), progress);
    ASSERT_TRUE(FramesUntil([&] { return task->nowLength >= 1000; }));
    // The server holds the rest: the frames must not wait for it.
    const int frameBefore = engine::Time::FrameCount();
    // Two seconds' worth of frames at 60 per second, all stepped while the server sends nothing.
    Frames(120);
    EXPECT_EQ(engine::Time::FrameCount(), frameBefore + 120);
    EXPECT_FALSE(progress.Done());
    EXPECT_GT(progress.continued, 0);
    // No byte arrived during those frames, so the progress is 1000 / 2000 = 0.5.
    EXPECT_EQ(task->nowLength, 1000);
    EXPECT_FLOAT_EQ(task->DownloadProgress(), 0.5f);
    release = true;
    ASSERT_TRUE(FramesUntil([&] { return progress.Done(); }));
    // Had a frame waited for the download, the server's limit would have run out first and this
    // would be false.
    EXPECT_TRUE(releasedByClient);
    EXPECT_EQ(progress.finished, 1);
    EXPECT_EQ(testsupport::ReadFile(target + "/big.dat"), file);
}

}  // namespace
