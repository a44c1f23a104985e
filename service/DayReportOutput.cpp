/*
 * Turns the day's computed figures into one JSON document and renders CSV tables out of that same
 * document, so page and spreadsheet show the same rounded numbers. toCsv checks the table name,
 * calls toJson, lets tableRows pick the fields and passes each through csvField. The JSON keys
 * written in toJson are read back by name in tableRows, so a key renamed in one must be renamed in
 * the other. The functions keep no state between calls.
 */
#include "DayReportOutput.h"

#include "records/DateTime.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace service::report {

using Json = nlohmann::ordered_json;

namespace {

// Indexed by measure, in the order of the entries of Stats. The titles below run parallel to the
// keys, so the two arrays must be reordered or extended together.
const char *const MeasureKeys[MeasureCount] = {"asignacionComienzo", "comienzoRetiro", "retiroDestino", "comienzoFin"};
const char *const MeasureTitles[MeasureCount] = {"asignación a comienzo", "comienzo a retiro", "retiro a primer destino",
                                                 "comienzo a fin"};

// Scales, rounds to a whole number and scales back, with halves going away from zero: 12.345 to
// one decimal is 123.45, then 123, then 12.3.
double rounded(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

// No hours gives null rather than a division by zero, so that "no rate" stays distinct from a rate
// of 0. For example 10 in 3 hours gives 3.33, and 10 in 0 hours gives null.
Json ratio(double count, double hours)
{
    return hours > 0 ? Json(rounded(count / hours, 2)) : Json();
}

// A percentage with one decimal: 2 scanned of 3 gives 66.7. The 100.0 comes first to keep the
// division out of integer arithmetic, and a total of zero answers 0.
double scanShare(const wristband::Counts &c)
{
    return c.total() ? rounded(100.0 * c.escaneadas / c.total(), 1) : 0.0;
}

Json statsJson(const Stats &stats)
{
    Json out = Json::object();
    for (int m = 0; m < MeasureCount; ++m) {
        const Stat &s = stats[size_t(m)];
        out[MeasureKeys[m]] = {{"n", s.n}, {"mediana", rounded(s.mediana, 1)}, {"p90", rounded(s.p90, 1)}};
    }
    return out;
}

// The measures lie flat beside the name, not in an object of their own; tableRows relies on this
// when it reads g[key][field].
Json groupJson(const Group &g)
{
    Json out = {{"nombre", g.nombre.toStdString()}};
    // An id of 0 means the group is not a bearer, so the key is left out altogether.
    if (g.idUsuario)
        out["idUsuario"] = g.idUsuario;
    // Kept in a named variable because items() only refers to the object: looping over the items
    // of a temporary would read it after its destruction.
    const Json stats = statsJson(g.medidas);
    for (const auto &[key, value] : stats.items())
        out[key] = value;
    return out;
}

bool inWristbands(const BearerDay &b)
{
    return b.pulseras.total() > 0;
}

// Either one is enough: a bearer with finished transfers but no hours on duty is still listed,
// with a null rate.
bool inProductivity(const BearerDay &b)
{
    return b.horasEnTurno > 0 || b.finalizados > 0;
}

// A table as rows of fields, the header first; each field says whether it is text.
using Row = std::vector<std::pair<std::string, bool>>;

// The classic locale keeps the decimal sign a point and adds no thousands separators, whatever the
// process locale is; a decimal comma would collide with the field separator. Trailing zeros are
// dropped: 2.50 becomes 2.5 and 3.0 becomes 3.
std::string number(double value)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.precision(12);
    out << value;
    return out.str();
}

std::pair<std::string, bool> text(const QString &value)
{
    return {value.toStdString(), true};
}

// Null becomes an empty field, so a missing rate shows as a blank cell. The false flag keeps
// csvField from putting an apostrophe before a negative number. The value must be null or a
// number, since get throws on other types.
std::pair<std::string, bool> num(const Json &value)
{
    return {value.is_null() ? std::string() : value.is_number_integer() ? std::to_string(value.get<long long>())
                                                                        : number(value.get<double>()),
            false};
}

// Expects the document toJson builds: the const operator[] does not create a missing key, and
// reading one is undefined behaviour. An unknown table name gives no rows, not even a header,
// which is why toCsv checks the name first.
std::vector<Row> tableRows(const Json &j, const std::string &table)
{
    std::vector<Row> rows;
    const auto header = [&](std::initializer_list<const char *> names) {
        Row r;
        for (const char *n : names)
            r.push_back({n, true});
        rows.push_back(std::move(r));
    };
    if (table == "horas") {
        header({"Hora", "Solicitados", "Comenzados", "Finalizados", "Cancelados por el camillero", "Cancelados por la consola",
                "Horas de camillero en turno", "Finalizados por camillero y hora"});
        // The hour is padded to two digits, so 7 becomes 07:00.
        for (const auto &h : j["horas"])
            rows.push_back({text(QStringLiteral("%1:00").arg(h["hora"].get<int>(), 2, 10, QLatin1Char('0'))), num(h["solicitados"]),
                            num(h["comenzados"]), num(h["finalizados"]), num(h["canceladosCamillero"]), num(h["canceladosConsola"]),
                            num(h["horasEnTurno"]), num(h["porCamilleroHora"])});
    } else if (table == "tiempos") {
        // Two leading columns, then three for each measure. The nested loops here and those in add
        // below must run in the same order, or values land under the wrong title.
        Row head = {{"Grupo", true}, {"Nombre", true}};
        for (const char *title : MeasureTitles)
            for (const char *what : {"Traslados", "Mediana (s)", "Percentil 90 (s)"})
                head.push_back({std::string(what) + " " + title, true});
        rows.push_back(head);
        // Total, types and bearers share one table; the first column tells them apart.
        const auto add = [&](const char *group, const Json &g) {
            Row r = {{group, true}, text(QString::fromStdString(g["nombre"].get<std::string>()))};
            for (const char *key : MeasureKeys)
                for (const char *field : {"n", "mediana", "p90"})
                    r.push_back(num(g[key][field]));
            rows.push_back(std::move(r));
        };
        add("Total", j["tiempos"]["total"]);
        for (const auto &g : j["tiempos"]["porTipo"])
            add("Tipo", g);
        for (const auto &g : j["tiempos"]["porCamillero"])
            add("Camillero", g);
    } else if (table == "cancelaciones") {
        header({"Motivo", "Por el camillero", "Por la consola"});
        for (const auto &c : j["cancelaciones"])
            rows.push_back({text(QString::fromStdString(c["motivo"].get<std::string>())), num(c["camillero"]), num(c["consola"])});
    } else if (table == "pausas") {
        header({"Motivo", "Demoras", "Postergaciones"});
        for (const auto &p : j["pausas"])
            rows.push_back({text(QString::fromStdString(p["motivo"].get<std::string>())), num(p["demoras"]), num(p["postergaciones"])});
    } else if (table == "pulseras") {
        header({"Camillero", "Escaneadas", "Tipeadas", "Salteadas", "Escaneadas (%)"});
        for (const auto &b : j["pulseras"])
            rows.push_back({text(QString::fromStdString(b["nombre"].get<std::string>())), num(b["escaneadas"]), num(b["tipeadas"]),
                            num(b["salteadas"]), num(b["porcentajeEscaneadas"])});
    } else if (table == "productividad") {
        // The reference is a single value in the JSON and is repeated on each row here, so that it
        // can be compared beside the bearer's own rate.
        header({"Camillero", "Finalizados", "Horas en turno", "Finalizados por hora", "Referencia por hora"});
        for (const auto &b : j["productividad"])
            rows.push_back({text(QString::fromStdString(b["nombre"].get<std::string>())), num(b["finalizados"]), num(b["horasEnTurno"]),
                            num(b["porHora"]), num(j["referenciaPorHora"])});
    }
    return rows;
}

} // namespace

Json toJson(const Figures &f)
{
    Json out;
    out["dia"] = records::DateTime(f.dayStart, records::DateTime::Kind::Unspecified).date().toString(Qt::ISODate).toStdString();
    out["referenciaPorHora"] = TransfersPerHourReference;
    Json hours = Json::array();
    // The position in the array is the hour itself, so entry 0 is the hour from midnight.
    for (size_t h = 0; h < f.horas.size(); ++h) {
        const Hour &x = f.horas[h];
        // The rate divides by the unrounded hours, so it can differ from what the displayed hours
        // would give: 1 finished in 0.004 hours shows 0 hours but a rate of 250.
        hours.push_back({{"hora", int(h)},
                         {"solicitados", x.solicitados},
                         {"comenzados", x.comenzados},
                         {"finalizados", x.finalizados},
                         {"canceladosCamillero", x.canceladosCamillero},
                         {"canceladosConsola", x.canceladosConsola},
                         {"horasEnTurno", rounded(x.horasEnTurno, 2)},
                         {"porCamilleroHora", ratio(x.finalizados, x.horasEnTurno)}});
    }
    out["horas"] = hours;
    Json types = Json::array(), bearers = Json::array();
    for (const Group &g : f.porTipo)
        types.push_back(groupJson(g));
    for (const Group &g : f.porCamillero)
        bearers.push_back(groupJson(g));
    // The total is passed as a group with id 0, which makes groupJson leave out idUsuario.
    Json total = groupJson({QStringLiteral("Todos"), 0, f.total});
    out["tiempos"] = {{"total", total}, {"porTipo", types}, {"porCamillero", bearers}};
    Json cancels = Json::array(), pauses = Json::array();
    for (const auto &[reason, n] : f.cancelaciones)
        cancels.push_back({{"motivo", reason.toStdString()}, {"camillero", n.a}, {"consola", n.b}});
    for (const auto &[reason, n] : f.pausas)
        pauses.push_back({{"motivo", reason.toStdString()}, {"demoras", n.a}, {"postergaciones", n.b}});
    out["cancelaciones"] = cancels;
    out["pausas"] = pauses;
    Json wristbands = Json::array(), work = Json::array();
    for (const BearerDay &b : f.camilleros) {
        // The two tests are independent: a bearer may appear in both lists, in one or in neither.
        if (inWristbands(b))
            wristbands.push_back({{"idUsuario", b.idUsuario}, {"nombre", b.nombre.toStdString()}, {"escaneadas", b.pulseras.escaneadas},
                                  {"tipeadas", b.pulseras.tipeadas}, {"salteadas", b.pulseras.salteadas},
                                  {"porcentajeEscaneadas", scanShare(b.pulseras)}});
        if (inProductivity(b))
            work.push_back({{"idUsuario", b.idUsuario}, {"nombre", b.nombre.toStdString()}, {"finalizados", b.finalizados},
                            {"horasEnTurno", rounded(b.horasEnTurno, 2)}, {"porHora", ratio(b.finalizados, b.horasEnTurno)}});
    }
    out["pulseras"] = wristbands;
    out["productividad"] = work;
    return out;
}

// Each name needs its branch in tableRows; a name added only here would pass the check in toCsv
// and give a file holding nothing but the byte order mark.
const std::vector<std::string> &csvTables()
{
    static const std::vector<std::string> names = {"horas", "tiempos", "cancelaciones", "pausas", "pulseras", "productividad"};
    return names;
}

// The apostrophe goes in before the test for quoting, so it ends up inside the quotes: the text
// =1+1,"x" comes out as "'=1+1,""x""". An empty value stays empty and unquoted.
std::string csvField(const std::string &value, bool isText)
{
    std::string field = value;
    if (isText && !field.empty() && std::string("=+-@\t\r").find(field.front()) != std::string::npos)
        field.insert(field.begin(), '\'');
    if (field.find_first_of(",\"\r\n") == std::string::npos)
        return field;
    std::string quoted = "\"";
    for (char c : field) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

// The whole document is built even for one table, so the name is checked before that work is done.
std::optional<std::string> toCsv(const Figures &figures, const std::string &table)
{
    if (std::find(csvTables().begin(), csvTables().end(), table) == csvTables().end())
        return std::nullopt;
    std::string out = "\xEF\xBB\xBF";
    for (const Row &row : tableRows(toJson(figures), table)) {
        for (size_t i = 0; i < row.size(); ++i)
            out += (i ? "," : "") + csvField(row[i].first, row[i].second);
        // The last row is ended as well, so the file closes with a line break.
        out += "\r\n";
    }
    return out;
}

} // namespace service::report
