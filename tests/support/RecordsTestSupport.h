#pragma once

// Helpers for tests of records and their stores: a pinned device offset and records whose every
// field holds a distinct non-default value.

#include "records/Records.h"

#include <gtest/gtest.h>
#include <type_traits>

namespace records::fixtures {

// Pins the device's offset from UTC for the life of the object.
class FixedLocalOffset {
public:
    explicit FixedLocalOffset(int seconds) { setLocalOffsetProvider([seconds](const DateTime &) { return seconds; }); }
    ~FixedLocalOffset() { setLocalOffsetProvider({}); }
    FixedLocalOffset(const FixedLocalOffset &) = delete;
    FixedLocalOffset &operator=(const FixedLocalOffset &) = delete;
};

// Every record type the system has, for typed tests.
using AllRecordTypes = ::testing::Types<AccesorioCuidado, MedioTransporte, Sitio, Motivo, TipoAccesorioCuidado,
                                        TipoSitio, TipoUsuarioCamillero, TrasladoEstado, TrasladoTipo,
                                        UsuarioCamillero, Traslado, Paciente, TrasladoDestino,
                                        TrasladoAccesorioCuidado, TrasladoObservacion, TrasladoPausa, Mensaje,
                                        UsuarioCamilleroObservacion, RegistroDispositivo>;

template <class R>
R filledRecord(int seed = 1);

namespace detail {

// The three date-time kinds take turns, so a round trip that loses a kind shows.
inline DateTime sampleDate(int n)
{
    static constexpr DateTime::Kind kinds[] = {DateTime::Kind::Unspecified, DateTime::Kind::Utc, DateTime::Kind::Local};
    return DateTime::fromParts(2000 + n % 30, 1 + n % 12, 1 + n % 28, n % 24, n % 60, (n * 7) % 60, n * 1234 % 10'000'000,
                               kinds[n % 3]);
}

template <class T>
void fill(T &v, int n)
{
    if constexpr (std::is_same_v<T, qint32>)
        v = n * 1000 + 7;
    else if constexpr (std::is_same_v<T, bool>)
        v = true;
    else if constexpr (std::is_same_v<T, Text>)
        v = QStringLiteral("v%1 \"ñ\"\n\\ %2").arg(n).arg(QChar(0x263A));
    else if constexpr (std::is_same_v<T, OptInt>)
        v = -n;
    else if constexpr (std::is_same_v<T, DateTime> || std::is_same_v<T, OptDateTime>)
        v = sampleDate(n);
    else if constexpr (std::is_same_v<T, Ref<UsuarioCamillero>>)
        v = std::make_shared<UsuarioCamillero>(filledRecord<UsuarioCamillero>(n));
    else
        static_assert(!sizeof(T), "no sample value for this field type");
}

} // namespace detail

template <class R>
R filledRecord(int seed)
{
    R r;
    int n = seed * 31;
    forEachField<R>([&](const auto &f) { detail::fill(r.*(f.member), ++n); });
    return r;
}

} // namespace records::fixtures
