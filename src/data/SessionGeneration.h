#pragma once

#include <QtGlobal>
#include <memory>
#include <utility>

namespace data {

// Which bearer session a piece of work belongs to. Each login begins a new generation and each
// logout ends it (the logged-out time until the next login is a generation of its own). Work that
// outlives the moment it was begun (a read's answer, a dialog's button, a timer) takes a ticket
// then; once its generation is over the ticket is stale and the work does nothing.
class SessionGeneration {
public:
    class Ticket {
    public:
        Ticket() = default; // of no generation: always current (nothing tracks sessions)
        bool current() const { return !m_counter || *m_counter == m_generation; }

    private:
        friend class SessionGeneration;
        Ticket(std::shared_ptr<const quint64> counter, quint64 generation)
            : m_counter(std::move(counter)), m_generation(generation)
        {
        }
        std::shared_ptr<const quint64> m_counter;
        quint64 m_generation = 0;
    };

    Ticket ticket() const { return Ticket(m_counter, *m_counter); }
    void next() { ++*m_counter; }
    quint64 current() const { return *m_counter; }

    // The callback, made to run only while this generation lasts.
    template <class F>
    auto bind(F callback) const
    {
        return [ticket = ticket(), callback = std::move(callback)](auto &&...args) {
            if (ticket.current())
                callback(std::forward<decltype(args)>(args)...);
        };
    }

private:
    // Shared with the tickets, so a ticket never outlives what it reads.
    std::shared_ptr<quint64> m_counter = std::make_shared<quint64>(0);
};

} // namespace data
