#pragma once

// Lookups by key over the read buffer's lists. A short list is searched straight through; a long
// one (the site catalogue runs to thousands) keeps a map from key to the position of its first
// record. The map is rebuilt whenever the list no longer looks as it did when it was built: a
// merge appends fresh records (a new last record), a load replaces the list. A hit is checked
// against the list itself, and a miss is confirmed by a straight search, so an answer is always
// the first record with that key in list order.

#include "records/Records.h"

#include <QHash>
#include <unordered_map>

namespace data {

struct KeyHash {
    size_t operator()(qint32 key) const { return std::hash<qint32>()(key); }
    size_t operator()(const records::Text &key) const { return key ? qHash(*key) + 1 : 0; }
};

template <class R>
class KeyIndex {
public:
    using Key = std::remove_cvref_t<decltype(std::declval<R>().*R::key)>;
    static constexpr size_t kStraightBelow = 48;

    records::Ref<R> find(const records::RefList<R> &list, const Key &key)
    {
        if (list.size() < kStraightBelow)
            return straight(list, key);
        if (!sameShape(list))
            rebuild(list);
        auto it = m_first.find(key);
        if (it != m_first.end()) {
            const auto &[position, record] = it->second;
            if (position < list.size() && list[position].get() == record && record->*R::key == key)
                return list[position];
        }
        auto found = straight(list, key);
        if (found || it != m_first.end())
            m_shape = {}; // the list changed in a way its shape did not show
        return found;
    }

    static records::Ref<R> straight(const records::RefList<R> &list, const Key &key)
    {
        for (const auto &record : list)
            if (record && (*record).*R::key == key)
                return record;
        return {};
    }

private:
    struct Shape {
        const void *storage = nullptr;
        size_t size = 0;
        const R *first = nullptr;
        const R *last = nullptr;
        bool operator==(const Shape &) const = default;
    };
    static Shape shapeOf(const records::RefList<R> &list)
    {
        return {list.data(), list.size(), list.front().get(), list.back().get()};
    }
    bool sameShape(const records::RefList<R> &list) const { return m_shape.size && m_shape == shapeOf(list); }
    void rebuild(const records::RefList<R> &list)
    {
        m_first.clear();
        m_first.reserve(list.size());
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i])
                m_first.try_emplace((*list[i]).*R::key, i, list[i].get());
        m_shape = shapeOf(list);
    }

    Shape m_shape;
    std::unordered_map<Key, std::pair<size_t, const R *>, KeyHash> m_first;
};

struct LookupIndexes {
    KeyIndex<records::Paciente> pacientes;
    KeyIndex<records::Sitio> sitios;
    KeyIndex<records::MedioTransporte> mediosTransportes;
    KeyIndex<records::AccesorioCuidado> accesoriosCuidados;
    KeyIndex<records::TrasladoDestino> trasladosDestinos;
    KeyIndex<records::TrasladoTipo> trasladosTipos;
    KeyIndex<records::TrasladoEstado> trasladosEstados;
    KeyIndex<records::UsuarioCamillero> usuariosCamilleros;
    KeyIndex<records::Traslado> traslados;
};

} // namespace data
