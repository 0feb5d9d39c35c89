/*
 * Writes hand-made bytes to the test server over raw connections and checks both how many answers
 * come back and their statuses. In most cases the bytes go through answersTo, which sends them in
 * one go, reads what returns and splits it into answers, so a request that should not be served
 * would show up as an extra answer. The owner created in SetUp lends its token and user id to the
 * requests that store or read restaurants. The ordinary request client is used beside the raw one
 * to see that the server still answers after refusals.
 */
#include "backend_test_support.h"
#include "raw_connection.h"

#include <QProcess>
#include <QTemporaryDir>

namespace backend_tests {
namespace {

// `body` in chunks of `size` bytes with CRLF line ends, each chunk-size line carrying `extension`, then the last
// chunk and an empty trailer.
QByteArray chunkedBody(const QByteArray &body, int size, const QByteArray &extension = {})
{
    // A body of 16 bytes with a size of 7 gives chunks of 7, 7 and 2 bytes, because mid() cuts the
    // last one short. An empty body skips the loop and yields the last chunk alone. The size must
    // be above zero, or the loop would not advance.
    QByteArray out;
    for (qsizetype pos = 0; pos < body.size(); pos += size) {
        const QByteArray chunk = body.mid(pos, size);
        // Chunk sizes are hexadecimal on the wire, so 16384 bytes are announced as 4000. The
        // number comes from the chunk itself and not from `size`, which keeps a short final piece
        // correct.
        out += QByteArray::number(chunk.size(), 16) + extension + "\r\n" + chunk + "\r\n";
    }
    return out + "0\r\n\r\n";
}

// How requests are framed on the wire: the body forms that clients send are read, every ambiguous form is refused
// and nothing sent behind it is served.
class HttpFraming : public BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        owner = newOwner("framing@x.test");
    }

    // Ends after a complete header line but without the blank line that closes a head, so callers
    // can append more headers and must add the blank line themselves. The bearer is the owner's
    // token, matching the owner_id that restaurantRow writes.
    QByteArray keyHeaders()
    {
        return "apikey: " + server().anonKey().toUtf8() + "\r\nAuthorization: Bearer " + owner.accessToken.toUtf8()
               + "\r\nContent-Type: application/json\r\n";
    }

    QByteArray restaurantRow(const std::string &name) const
    {
        return QByteArray::fromStdString(Json{{"owner_id", owner.userId.toStdString()}, {"name", name}}.dump());
    }

    // Sorting by name makes the comparison independent of the order in which the rows were stored.
    Json restaurantNames() { return server().serviceRest("GET", "/rest/v1/restaurants?select=name&order=name").json(); }

    // What one connection is answered to `bytes`, up to the server closing it.
    QList<RawAnswer> answersTo(const QByteArray &bytes)
    {
        // The checks are EXPECT and not ASSERT because an ASSERT cannot leave a function that
        // returns a value. After a failed connection the callers stop at their own check of the
        // number of answers.
        RawConnection connection(server().port());
        EXPECT_TRUE(connection.connected());
        EXPECT_TRUE(connection.send(bytes));
        return splitAnswers(connection.receive(20000));
    }

    BackendSession owner;
};

TEST_F(HttpFraming, ChunkedBodiesAreReadAsClientsSendThem)
{
    // Connection: close lets a successful request end the connection too, which answersTo relies
    // on.
    const QByteArray insert = "POST /rest/v1/restaurants HTTP/1.1\r\nHost: 127.0.0.1\r\n" + keyHeaders()
                              + "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
    const struct {
        const char *what;
        std::string name;
        QByteArray extension;
    } cases[] = {
        {"plain chunks", "Chunked", {}},
        {"chunks with an extension", "Extended", ";name=value"},
        {"chunks with a bare extension", "Flagged", ";flag"},
    };
    for (const auto &c : cases) {
        // Pieces of 7 bytes cut the row in the middle of keys and values, so the JSON is readable
        // only once the chunks are joined without their size lines and extensions.
        const QList<RawAnswer> answers = answersTo(insert + chunkedBody(restaurantRow(c.name), 7, c.extension));
        ASSERT_EQ(answers.size(), 1) << c.what;
        EXPECT_EQ(answers[0].status, 201) << c.what << ": " << answers[0].body.toStdString();
    }

    // curl sends a body of unknown length in chunks.
    QTemporaryDir folder;
    QFile bodyFile(folder.filePath("row.json"));
    ASSERT_TRUE(bodyFile.open(QIODevice::WriteOnly));
    bodyFile.write(restaurantRow("Curled"));
    // Closing flushes the buffered row to disk before curl, a separate process, opens the file.
    bodyFile.close();
    QProcess curl;
    // The body of the answer is discarded and the status code is printed, so standard output holds
    // exactly the code. Errors still reach standard error and are shown when the check fails.
    curl.start("curl", {"-sS", "-o", "/dev/null", "-w", "%{http_code}", "-H", "Transfer-Encoding: chunked", "-H",
                        "apikey: " + server().anonKey(), "-H", "Authorization: Bearer " + owner.accessToken, "-H",
                        "Content-Type: application/json", "--data-binary", "@" + bodyFile.fileName(),
                        server().baseUrl() + "/rest/v1/restaurants"});
    ASSERT_TRUE(curl.waitForFinished(30000));
    EXPECT_EQ(curl.readAllStandardOutput(), "201") << curl.readAllStandardError().toStdString();

    EXPECT_EQ(restaurantNames(), Json::parse(R"([{"name":"Chunked"},{"name":"Curled"},{"name":"Extended"},
                                              {"name":"Flagged"}])"));

    // Sign-up takes at most 64 KiB, however the body is framed.
    const QList<RawAnswer> large =
        answersTo("POST /auth/v1/signup HTTP/1.1\r\nHost: 127.0.0.1\r\n" + keyHeaders()
                  + "Transfer-Encoding: chunked\r\n\r\n" + chunkedBody(QByteArray(100 * 1024, ' '), 16 * 1024));
    // The 100 KiB arrive as six chunks of 16 KiB and one of 4 KiB, with no length announced up
    // front. The fourth chunk reaches 64 KiB exactly and the fifth goes past it.
    ASSERT_EQ(large.size(), 1);
    EXPECT_EQ(large[0].status, 413);
    // The trailer after the last chunk is bounded as a head is.
    const QList<RawAnswer> trailer = answersTo(
        "POST /health HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n1\r\na\r\n0\r\nX-Trailer: "
        + QByteArray(200 * 1024, 't') + "\r\n\r\n");
    // The body is a single byte, so it is the 200 KiB trailer line that brings the refusal.
    ASSERT_EQ(trailer.size(), 1);
    EXPECT_EQ(trailer[0].status, 431);
    EXPECT_EQ(server().request("GET", "/health").status, 200);
}

TEST_F(HttpFraming, EveryAmbiguousFramingIsRefusedAndNothingBehindItIsServed)
{
    const QByteArray smuggled = "GET /smuggled HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    // Stops inside the head, so each case adds its own framing headers and the closing blank line.
    const QByteArray post = "POST /health HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    // The status separates two kinds of refusal: 400 for a malformed head or contradicting
    // lengths, 501 for a transfer coding other than plain chunked. An unsupported coding outranks
    // a conflicting length: identity with a length of 5 expects 501, while chunked with the same
    // length expects 400.
    const struct {
        const char *what;
        QByteArray request;
        int status;
    } cases[] = {
        {"a length and then chunks", post + "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 400},
        {"chunks and then a length", post + "Transfer-Encoding: chunked\r\nContent-Length: 5\r\n\r\n0\r\n\r\n", 400},
        {"two different lengths", post + "Content-Length: 0\r\nContent-Length: 44\r\n\r\n", 400},
        {"a length in a list", post + "Content-Length: 0, 44\r\n\r\n", 400},
        {"a signed length", post + "Content-Length: +0\r\n\r\n", 400},
        {"a negative length", post + "Content-Length: -1\r\n\r\n", 400},
        {"chunked and then identity", post + "Transfer-Encoding: chunked, identity\r\n\r\n0\r\n\r\n", 501},
        {"a coding named like chunked", post + "Transfer-Encoding: xchunked\r\n\r\n0\r\n\r\n", 501},
        {"a coding before chunks and then a length",
         post + "Transfer-Encoding: identity\r\nContent-Length: 5\r\n\r\n0\r\n\r\n", 501},
        {"a folded header line", post + "Content-Length: 0\r\nX-Folded: a\r\n b\r\n\r\n", 400},
        {"a folded coding", post + "X-Folded: a\r\n Transfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 400},
        {"HTTP/2.0", "GET /health HTTP/2.0\r\nHost: 127.0.0.1\r\n\r\n", 400},
        {"a request line without a version", "GET /health\r\nHost: 127.0.0.1\r\n\r\n", 400},
        {"a target that is no path", "GET health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", 400},
    };
    for (const auto &c : cases) {
        const QList<RawAnswer> answers = answersTo(c.request + smuggled);
        ASSERT_EQ(answers.size(), 1) << c.what;
        EXPECT_EQ(answers[0].status, c.status) << c.what << ": " << answers[0].body.toStdString();
    }
    // The number of answers shows what was sent back; the log shows that the second request was
    // not handled silently either.
    EXPECT_EQ(server().requestLog("/smuggled"), Json::array());
    EXPECT_EQ(server().request("GET", "/health").status, 200);
}

TEST_F(HttpFraming, AnAbsoluteTargetIsServedAsItsPath)
{
    const QByteArray authority = "127.0.0.1:" + QByteArray::number(server().port());
    // A target without a path is served as the root, which here answers the same as /health. The
    // scheme may be in capitals, and the host in the target may differ from the Host header, as
    // localhost does. An empty body means that the status alone is compared.
    const struct {
        const char *what;
        QByteArray target;
        int status;
        QByteArray body;
    } cases[] = {
        {"a path", "http://" + authority + "/health", 200, R"({"status":"ok"})"},
        {"a path and a query", "HTTP://localhost/rest/v1/restaurants?select=name", 200, R"([{"name":"Absolute"}])"},
        {"no path", "http://" + authority, 200, R"({"status":"ok"})"},
        {"a query without a path", "https://" + authority + "?select=name", 200, R"({"status":"ok"})"},
        {"no authority", "http:///health", 400, {}},
        {"another scheme", "ftp://" + authority + "/health", 400, {}},
    };
    // Stored before the loop because the case with a query expects exactly this row.
    ASSERT_EQ(server()
                  .insertRows("restaurants",
                              Json::array({Json{{"owner_id", owner.userId.toStdString()}, {"name", "Absolute"}}}))
                  .size(),
              1u);
    for (const auto &c : cases) {
        const QList<RawAnswer> answers = answersTo("GET " + c.target + " HTTP/1.1\r\nHost: " + authority + "\r\n"
                                                   + keyHeaders() + "Connection: close\r\n\r\n");
        ASSERT_EQ(answers.size(), 1) << c.what;
        EXPECT_EQ(answers[0].status, c.status) << c.what << ": " << answers[0].body.toStdString();
        if (!c.body.isEmpty()) {
            // Parsing without exceptions turns a body that is not JSON into a discarded value,
            // which fails the comparison instead of throwing. Comparing parsed values ignores
            // spacing and key order.
            EXPECT_EQ(Json::parse(answers[0].body.toStdString(), nullptr, false), Json::parse(c.body.toStdString()))
                << c.what;
        }
    }
}

TEST_F(HttpFraming, PipelinedRequestsAreAnsweredInTheirOrder)
{
    QByteArray requests;
    constexpr int kRequests = 200;
    for (int i = 0; i < kRequests; ++i) {
        // The last request alone asks for the connection to close; asking earlier would cut off
        // the requests behind it.
        requests += "GET /pipelined/" + QByteArray::number(i) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                    + (i == kRequests - 1 ? "Connection: close\r\n" : "") + "\r\n";
    }
    const QList<RawAnswer> answers = answersTo(requests);
    ASSERT_EQ(answers.size(), kRequests);
    for (int i = 0; i < kRequests; ++i) {
        EXPECT_EQ(answers[i].status, 404) << i;
        // The closing quote in the searched text keeps /pipelined/1 from matching an answer about
        // /pipelined/10.
        EXPECT_TRUE(answers[i].body.contains("/pipelined/" + QByteArray::number(i) + "\"")) << i;
    }
}

} // namespace
} // namespace backend_tests
