#include "RequestLog.h"

#include <QString>

#include <algorithm>
#include <cctype>
#include <malloc.h>
#include <string_view>

namespace service {

namespace {

// At most `limit` bytes of the text, as valid UTF-8: bytes that are not (a sequence cut at the
// limit included) become U+FFFD. A cut text says how long it was.
std::string printable(const std::string &text, size_t limit = std::string::npos)
{
    const size_t kept = std::min(text.size(), limit);
    std::string out = QString::fromUtf8(text.data(), qsizetype(kept)).toStdString();
    if (kept < text.size())
        out += " ... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

// The end of the JSON string that opens at `open` (its closing quote, or the text's end).
size_t stringEnd(const std::string &text, size_t open)
{
    size_t i = open + 1;
    while (i < text.size() && text[i] != '"')
        i += text[i] == '\\' ? 2 : 1;
    return std::min(i, text.size());
}

size_t skipBlanks(const std::string &text, size_t i)
{
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    return i;
}

bool sameKey(std::string_view key, std::string_view name)
{
    return std::equal(key.begin(), key.end(), name.begin(), name.end(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

} // namespace

// Read as text, not as JSON, so a damaged, cut or hostile body is masked as well as a record.
std::string RequestLog::masked(const std::string &body)
{
    std::string out;
    size_t copied = 0;
    for (size_t i = body.find('"'); i < body.size(); i = body.find('"', i)) {
        const size_t keyEnd = stringEnd(body, i);
        const std::string_view key(body.data() + i + 1, keyEnd - i - 1);
        size_t next = skipBlanks(body, keyEnd + 1);
        const bool secret = sameKey(key, "password") || sameKey(key, "pushnotificationid");
        if (!secret || next >= body.size() || body[next] != ':') {
            i = keyEnd + 1;
            continue;
        }
        const size_t open = skipBlanks(body, next + 1);
        if (open >= body.size() || body[open] != '"') {
            i = open;
            continue;
        }
        const size_t close = stringEnd(body, open);
        const size_t length = close - open - 1;
        const bool password = sameKey(key, "password");
        out.append(body, copied, open + 1 - copied);
        if (password)
            out += "********";
        else
            out += length > 6 ? body.substr(open + 1, 6) + "..." : body.substr(open + 1, length);
        copied = close;
        i = close + 1;
    }
    if (copied == 0)
        return body;
    out.append(body, std::min(copied, body.size()), std::string::npos);
    return out;
}

size_t RequestLog::sizeOf(const LoggedRequest &entry)
{
    return sizeof(LoggedRequest) + entry.method.size() + entry.target.size() + entry.body.size();
}

void RequestLog::add(const std::string &method, const std::string &target, const std::string &body)
{
    // Masked before it is cut, so a cut never leaves a secret's start unmasked.
    LoggedRequest entry{printable(method, 16), printable(target, m_limits.targetBytes),
                        printable(masked(printable(body)), m_limits.bodyBytes)};
    const size_t size = sizeOf(entry);
    std::lock_guard guard(m_mutex);
    m_entries.push_back(std::move(entry));
    m_bytes += size;
    while (!m_entries.empty() && (m_entries.size() > m_limits.entries || m_bytes > m_limits.bytes)) {
        m_bytes -= sizeOf(m_entries.front());
        m_entries.pop_front();
    }
}

std::vector<LoggedRequest> RequestLog::entries() const
{
    std::lock_guard guard(m_mutex);
    return {m_entries.begin(), m_entries.end()};
}

void RequestLog::clear()
{
    {
        std::lock_guard guard(m_mutex);
        std::deque<LoggedRequest>().swap(m_entries);
        m_bytes = 0;
    }
    malloc_trim(0); // the freed entries go back to the system, not only to the heap
}

} // namespace service
