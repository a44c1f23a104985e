#include "Contacts.h"

#include "Hospital.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <regex>

namespace service {

namespace {

std::optional<qint32> number(const std::string &text)
{
    qint32 value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

std::optional<qint32> field(const nlohmann::json &body, const char *key)
{
    if (body.is_object() && body.contains(key) && body[key].is_number_integer())
        return body[key].get<qint32>();
    return std::nullopt;
}

std::optional<qint32> bearerOfTransfer(Hospital &hospital, std::optional<qint32> id)
{
    if (!id)
        return std::nullopt;
    const auto t = hospital.traslado(*id);
    return t ? std::optional<qint32>(t->idUsuarioCamillero) : std::nullopt;
}

} // namespace

std::optional<qint32> Contacts::bearerOf(const httplib::Request &req, Hospital &hospital)
{
    if (req.has_param("idUsuario"))
        return number(req.get_param_value("idUsuario"));
    static const std::regex user(R"(/UsuariosCamilleros/(?:simple/)?(\d+))");
    static const std::regex transfer(R"(/Traslados/(?:UpdateDestino/)?(\d+))");
    std::smatch m;
    if (std::regex_match(req.path, m, user))
        return number(m[1].str());
    if (std::regex_match(req.path, m, transfer))
        return bearerOfTransfer(hospital, number(m[1].str()));
    const auto body = nlohmann::json::parse(req.body, nullptr, false);
    if (req.path == "/Mensajes") {
        const auto from = field(body, "idUsuarioOrigen");
        return from && *from != 16 ? from : field(body, "idUsuarioDestino");
    }
    if (req.path == "/TrasladosPausados")
        return bearerOfTransfer(hospital, field(body, "idTraslado"));
    return field(body, "idUsuario");
}

void Contacts::seen(const httplib::Request &req, Hospital &hospital)
{
    if (const auto bearer = bearerOf(req, hospital))
        seen(*bearer, hospital.clock().now(), req.method != "GET" && req.method != "HEAD");
}

void Contacts::seen(qint32 bearer, const records::DateTime &at, bool write)
{
    std::lock_guard lock(m_mutex);
    Entry &e = m_entries[bearer];
    e.last = std::max(e.last, at);
    if (write) {
        e.lastWrite = std::max(e.lastWrite.value_or(at), at);
        e.writes.push_back(at);
        const qint64 oldest = at.ticks() - qint64(RecentSeconds) * records::DateTime::TicksPerSecond;
        while (!e.writes.empty() && e.writes.front().ticks() < oldest)
            e.writes.pop_front();
    }
}

Contacts::Contact Contacts::of(qint32 bearer, const records::DateTime &now) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_entries.find(bearer);
    if (found == m_entries.end())
        return {};
    const qint64 oldest = now.ticks() - qint64(RecentSeconds) * records::DateTime::TicksPerSecond;
    Contact c{found->second.last, 0, found->second.lastWrite};
    for (const auto &w : found->second.writes)
        c.recentWrites += w.ticks() >= oldest ? 1 : 0;
    return c;
}

} // namespace service
