#pragma once

// How much one answer may bring of each list. A phone cannot take in whatever a service sends: a
// list of tiny records costs many times its text, and a large answer is an out-of-memory kill.
// Each list's cap is four times what a large hospital holds (10,000 sites, 2,000 users, and the
// like for the other lists; for the bearer's own lists, a busy bearer's two days), in records
// and in bytes of the service's JSON form with long names. A list past its cap is refused as it
// arrives, like a failed read: the copy held stays, and the next request asks again.

#include "records/Json.h"
#include "records/Records.h"

#include <initializer_list>

namespace data {

struct ListCap {
    qint64 records;
    qint64 bytes;
};

// A large hospital's list: how many records, and the bytes of one in the service's JSON form.
template <class R>
struct LargeHospital;

template <qint64 Records, qint64 RecordBytes>
struct Holding {
    static constexpr qint64 records = Records;
    static constexpr qint64 recordBytes = RecordBytes;
};

// The reference lists.
template <> struct LargeHospital<records::Sitio> : Holding<10'000, 290> {};
template <> struct LargeHospital<records::UsuarioCamillero> : Holding<2'000, 690> {};
template <> struct LargeHospital<records::AccesorioCuidado> : Holding<5'000, 280> {};
template <> struct LargeHospital<records::MedioTransporte> : Holding<2'000, 240> {};
template <> struct LargeHospital<records::Motivo> : Holding<500, 210> {};
template <> struct LargeHospital<records::TipoAccesorioCuidado> : Holding<500, 150> {};
template <> struct LargeHospital<records::TipoSitio> : Holding<500, 140> {};
template <> struct LargeHospital<records::TipoUsuarioCamillero> : Holding<500, 150> {};
template <> struct LargeHospital<records::TrasladoEstado> : Holding<500, 130> {};
template <> struct LargeHospital<records::TrasladoTipo> : Holding<500, 75> {};
// One bearer's transfers, current and closed within two days, with what belongs to them.
template <> struct LargeHospital<records::Traslado> : Holding<500, 460> {};
template <> struct LargeHospital<records::Paciente> : Holding<500, 670> {};
template <> struct LargeHospital<records::TrasladoAccesorioCuidado> : Holding<2'000, 190> {};
template <> struct LargeHospital<records::TrasladoDestino> : Holding<2'000, 70> {};
template <> struct LargeHospital<records::TrasladoObservacion> : Holding<5'000, 320> {};
// Every message of the bearer since the stamp: on a first start, all they ever had.
template <> struct LargeHospital<records::Mensaje> : Holding<10'000, 290> {};

template <class R>
constexpr ListCap listCap()
{
    using H = LargeHospital<R>;
    return {4 * H::records, 4 * H::records * H::recordBytes};
}

// An answer of one record (the bearer's own status, a pause).
constexpr qint64 oneRecordBytes = 64 << 10;

// A list as it came, or none with the reason when it is not one or passes its cap. required:
// keys each record must hold, when a default in their place would be taken for the service's word.
// The bytes go when the records are read: a caller that hands them over has them gone before it
// merges and saves the list.
template <class R>
std::optional<records::RefList<R>> readCapped(QByteArray body, QString *why,
                                              std::initializer_list<const char *> required = {},
                                              std::vector<qint64> *incomplete = nullptr)
{
    return records::json::readList<R>(body, why, listCap<R>().records, required, incomplete);
}

} // namespace data
