/*
 * Refuses requests that would cost too much memory or stack, in two stages. refuseUnboundedBody()
 * judges the headers alone, before the body is read, and refuseDeepBody() scans the received text
 * before a JSON reader meets it. Both write the error answer themselves and tell the caller
 * through the return value to stop.
 */
#include "RequestLimits.h"

#include "HttpServer.h"
#include "RouteSupport.h"

#include <charconv>

namespace service {

namespace {

httplib::Server::HandlerResponse refuse(const httplib::Request &req, httplib::Response &res, int status,
                                        const char *why)
{
    qCWarning(lcService).noquote() << req.method.c_str() << "refused:" << why;
    replyText(res, status, why);
    // The body is still unread, so on a kept connection its bytes would be taken for the next
    // request.
    HttpServer::closeAfterAnswer();
    return httplib::Server::HandlerResponse::Handled;
}

} // namespace

httplib::Server::HandlerResponse refuseUnboundedBody(const httplib::Request &req, httplib::Response &res)
{
    if (req.has_header("Transfer-Encoding"))
        return refuse(req, res, 411, "a body must declare its length");
    const std::string encoding = req.get_header_value("Content-Encoding");
    if (!encoding.empty() && encoding != "identity")
        return refuse(req, res, 415, "compressed bodies are not accepted");
    if (req.has_header("Content-Length")) {
        const std::string text = req.get_header_value("Content-Length");
        unsigned long long length = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), length);
        // from_chars stops at the first non-digit, so "12abc" fails on end; a number too big for
        // the type fails on ec and gets 400, not 413.
        if (ec != std::errc() || end != text.data() + text.size() || text.empty())
            return refuse(req, res, 400, "invalid Content-Length");
        if (length > maxBodyBytes)
            return refuse(req, res, 413, "the body is larger than 1 MiB");
    }
    return httplib::Server::HandlerResponse::Unhandled;
}

bool nestingWithin(std::string_view text, int limit)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit)
                return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Depth never goes below zero: in "]][[" the stray closers would otherwise offset the
            // openers, and a limit of 1 would let two levels through.
            --depth;
        }
    }
    return true;
}

bool refuseDeepBody(const httplib::Request &req, httplib::Response &res)
{
    if (nestingWithin(req.body))
        return false;
    qCWarning(lcService).noquote() << req.method.c_str() << req.path.c_str() << "refused: JSON nested too deeply";
    replyText(res, 400, "invalid body: JSON nested more than 64 levels deep");
    return true;
}

} // namespace service
