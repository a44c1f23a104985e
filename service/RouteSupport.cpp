/*
 * Turns query values, path matches and bodies into checked values for the route handlers, and
 * writes their text and JSON answers. The parameter helpers share one convention: on false the
 * error answer is already in the response, so the handler just returns. hasKeys() differs: it only
 * reports, and readBody() answers.
 */
#include "RouteSupport.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>

namespace service {

void replyJson(httplib::Response &res, const QByteArray &json, int status)
{
    res.status = status;
    res.set_content(json.toStdString(), "application/json; charset=utf-8");
}

void replyText(httplib::Response &res, int status, const std::string &text)
{
    res.status = status;
    res.set_content(text, "text/plain; charset=utf-8");
}

bool stampParam(const httplib::Request &req, const char *key, std::optional<records::DateTime> &stamp,
                httplib::Response &res)
{
    // Clears what an earlier use left, because true with an empty stamp tells the caller that the
    // key was absent.
    stamp.reset();
    if (!req.has_param(key))
        return true;
    const std::string text = req.get_param_value(key);
    stamp = records::DateTime::fromIso(QString::fromStdString(text));
    if (stamp)
        return true;
    qCWarning(lcService).noquote() << req.path.c_str() << "refused: bad" << key << QString::fromStdString(text);
    replyText(res, 400, std::string("invalid ") + key);
    return false;
}

namespace {

bool parseId(const std::string &text, qint32 &id)
{
    const char *end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, id);
    // The whole text must be the number: "12x" fails on ptr and "99999999999" on ec, while "-5"
    // passes. A missing query value arrives empty and fails too.
    return ec == std::errc() && ptr == end && !text.empty();
}

} // namespace

bool idParam(const httplib::Request &req, const char *key, qint32 &id, httplib::Response &res)
{
    if (parseId(req.get_param_value(key), id))
        return true;
    replyText(res, 400, std::string("missing or invalid ") + key);
    return false;
}

bool pathId(const httplib::Request &req, int match, qint32 &id, httplib::Response &res)
{
    if (parseId(req.matches[match].str(), id))
        return true;
    replyText(res, 404, "unknown id");
    return false;
}

bool hasKeys(const std::string &body, const std::vector<const char *> &keys, std::string *missing)
{
    if (keys.empty())
        return true;
    // With exceptions off, a body that does not parse gives a discarded value, which is no object,
    // so the first key is reported missing.
    const auto object = nlohmann::json::parse(body, nullptr, false);
    const auto sameLetters = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
    for (std::string_view key : keys) {
        bool present = false;
        if (object.is_object()) {
            for (auto it = object.begin(); it != object.end() && !present; ++it)
                present = std::equal(it.key().begin(), it.key().end(), key.begin(), key.end(), sameLetters);
        }
        if (!present) {
            if (missing)
                *missing = key;
            return false;
        }
    }
    return true;
}

} // namespace service
