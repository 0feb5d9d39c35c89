/*
 * Answers a request for a public object with a file from the storage folder. The path is checked
 * twice, first segment by segment as text and then as resolved on disk, and every refusal gives
 * the same 404, so a caller cannot tell a forbidden path from a missing one. The file is read
 * whole into memory before the reply is built.
 */
#include "storage.h"

#include "crypto.h"

#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace backend {

namespace {

HttpReply notFound()
{
    return HttpReply::json(404, Json{{"statusCode", "404"}, {"error", "not_found"}, {"message", "Object not found"}});
}

// Goes by the text after the last dot and is case-sensitive: "a.b.json" is JSON, but "logo.PNG" is
// sent as plain bytes.
std::string contentTypeFor(const std::string &name)
{
    const auto dot = name.rfind('.');
    const std::string ext = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    if (ext == "xml") {
        return "application/xml";
    }
    if (ext == "json") {
        return "application/json";
    }
    if (ext == "txt" || ext == "sig") {
        return "text/plain; charset=utf-8";
    }
    if (ext == "html") {
        return "text/html; charset=utf-8";
    }
    if (ext == "png") {
        return "image/png";
    }
    if (ext == "svg") {
        return "image/svg+xml";
    }
    return "application/octet-stream";
}

} // namespace

HttpReply handlePublicObject(const BackendContext &context, const std::string &objectPath)
{
    // Every segment must be a plain name: no empty, "." or ".." segments and no back slashes.
    std::filesystem::path path = context.settings.storageDir;
    std::string segment;
    std::stringstream segments(objectPath);
    int count = 0;
    while (std::getline(segments, segment, '/')) {
        if (segment.empty() || segment == "." || segment == ".." || segment.find('\\') != std::string::npos
            || segment.find('\0') != std::string::npos) {
            return notFound();
        }
        path /= segment;
        ++count;
    }
    // A bucket and at least one name within it are needed, so a file lying directly in the storage
    // folder is not served.
    if (count < 2) {
        return notFound();
    }
    std::error_code error;
    const auto root = std::filesystem::weakly_canonical(context.settings.storageDir, error);
    // Resolving follows symbolic links, so a link that leads out of the folder fails the prefix
    // check below. The slash added to the root keeps a neighbour such as "storage2" from passing
    // as "storage".
    const auto resolved = std::filesystem::weakly_canonical(path, error);
    if (error || resolved.string().rfind(root.string() + "/", 0) != 0 || !std::filesystem::is_regular_file(resolved)) {
        return notFound();
    }
    std::ifstream in(resolved, std::ios::binary);
    std::stringstream data;
    data << in.rdbuf();
    HttpReply reply;
    reply.status = 200;
    reply.body = data.str();
    reply.contentType = contentTypeFor(resolved.filename().string());
    // Taken from the content, so the tag changes with the bytes and not with the file's time.
    reply.headers["ETag"] = "\"" + crypto::sha256Hex(reply.body).substr(0, 32) + "\"";
    reply.headers["Cache-Control"] = "max-age=3600";
    struct stat info {};
    // If stat fails, the reply goes out without Last-Modified.
    if (::stat(resolved.c_str(), &info) == 0) {
        char buffer[64];
        std::tm tm{};
        gmtime_r(&info.st_mtime, &tm);
        std::strftime(buffer, sizeof buffer, "%a, %d %b %Y %H:%M:%S GMT", &tm);
        reply.headers["Last-Modified"] = buffer;
    }
    return reply;
}

} // namespace backend
