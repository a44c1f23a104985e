/*
 * Appends JSON text to m_out piece by piece. Values go through name(), which places the comma and
 * the key; the caller must pair the begin and end calls. One flag, m_first, serves any nesting
 * depth, because a container whose child has just closed is no longer empty.
 */
#include "JsonFields.h"

#include <charconv>
#include <nlohmann/json.hpp>

namespace records::json::detail {

// A null key writes the comma but no name, as list elements need: after [{"id":5} m_first is
// false, so the next element starts with a comma.
void Writer::name(const char *key)
{
    if (!m_first)
        m_out += ',';
    m_first = false;
    if (key) {
        // Keys are our own field names: plain identifiers that need no escaping.
        m_out += '"';
        m_out += key;
        m_out += "\":";
    }
}

void Writer::beginObject(const char *key)
{
    name(key);
    m_out += '{';
    m_first = true;
}

void Writer::endObject()
{
    m_out += '}';
    m_first = false;
}

void Writer::beginArray(const char *key)
{
    name(key);
    m_out += '[';
    m_first = true;
}

void Writer::endArray()
{
    m_out += ']';
    m_first = false;
}

void Writer::put(const char *key, qint32 v)
{
    name(key);
    // The longest qint32, -2147483648, takes 11 characters, so to_chars cannot run out of room.
    char buffer[16];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    m_out.append(buffer, end);
}

void Writer::put(const char *key, bool v)
{
    name(key);
    m_out += v ? "true" : "false";
}

void Writer::put(const char *key, const Text &v)
{
    // putNull writes the key itself, so this test has to come before name().
    if (!v)
        return putNull(key);
    name(key);
    // The library does the escaping; one string value per thread is reused to spare allocations.
    thread_local nlohmann::json scratch = std::string();
    const QByteArray utf8 = v->toUtf8();
    scratch.get_ref<std::string &>().assign(utf8.constData(), size_t(utf8.size()));
    m_out += scratch.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void Writer::put(const char *key, const OptInt &v)
{
    if (v)
        put(key, *v);
    else
        putNull(key);
}

void Writer::put(const char *key, const DateTime &v)
{
    name(key);
    m_out += '"';
    m_out += v.toIso().toStdString();
    m_out += '"';
}

void Writer::put(const char *key, const OptDateTime &v)
{
    if (v)
        put(key, *v);
    else
        putNull(key);
}

void Writer::putNull(const char *key)
{
    name(key);
    m_out += "null";
}

} // namespace records::json::detail
