#pragma once

// What one request may carry. The contract's bodies are single records of a few hundred bytes
// and a nesting of two; the limits leave room for the console and refuse what could only cost
// memory or stack.

#include <httplib.h>

#include <string_view>

namespace service {

constexpr size_t maxBodyBytes = 1u << 20;
constexpr int maxJsonNesting = 64;

// Checked on the request's head, before the body is read: a declared body over the limit
// (413), a body of undeclared length (411) or a compressed one (415) is refused and the
// connection closes, so the body is never taken in.
httplib::Server::HandlerResponse refuseUnboundedBody(const httplib::Request &req, httplib::Response &res);

// True when no array or object in the text opens more than `limit` levels deep. It does not
// check the text is JSON: only that a JSON reader may walk it without going that deep.
bool nestingWithin(std::string_view text, int limit = maxJsonNesting);

// Answers 400 and returns true when the body nests too deeply for any handler to read.
bool refuseDeepBody(const httplib::Request &req, httplib::Response &res);

} // namespace service
