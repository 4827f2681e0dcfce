#pragma once
// An open-addressing table of the entries of a caller's vector, found by a hash the caller
// computed once (the base writer counts millions of words over a few hundred thousand
// entries, each word's hash taken by the thread that read it).
#include <QtGlobal>
#include <cstddef>
#include <vector>

namespace outside {

class HashSlots {
public:
    // The index of the entry of this hash for which same(index) holds; when none, make()
    // appends one to the caller's vector and its index (the number of entries so far) is
    // returned.
    template <typename Same, typename Make> size_t find(quint64 hash, Same&& same, Make&& make) {
        if ((m_count + 1) * 2 > m_slots.size())
            grow();
        const size_t mask = m_slots.size() - 1;
        for (size_t i = slotOf(hash, m_slots.size());; i = (i + 1) & mask) {
            Slot& s = m_slots[i];
            if (s.at == 0) {
                make();
                s = {hash, static_cast<quint32>(++m_count)};
                return m_count - 1;
            }
            if (s.hash == hash && same(static_cast<size_t>(s.at - 1)))
                return s.at - 1;
        }
    }
    // Gives the slots' room back (assigning {} would keep it).
    void clear() {
        m_slots = std::vector<Slot>();
        m_count = 0;
    }

private:
    struct Slot {
        quint64 hash = 0;
        quint32 at = 0; // the entry's index plus one; 0 when free
    };
    // The high bits of the product: a hash whose low bits chose a shard still spreads.
    static size_t slotOf(quint64 hash, size_t size) {
        return static_cast<size_t>((hash * 0x9E3779B97F4A7C15ull) >> 32) & (size - 1);
    }
    void grow() {
        std::vector<Slot> bigger(m_slots.empty() ? 1024 : m_slots.size() * 2);
        const size_t mask = bigger.size() - 1;
        for (const Slot& s : m_slots) {
            if (s.at == 0)
                continue;
            size_t i = slotOf(s.hash, bigger.size());
            while (bigger[i].at != 0)
                i = (i + 1) & mask;
            bigger[i] = s;
        }
        m_slots = std::move(bigger);
    }

    std::vector<Slot> m_slots;
    size_t m_count = 0;
};

} // namespace outside
