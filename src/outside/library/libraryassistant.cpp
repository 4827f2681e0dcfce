#include "outside/library/libraryassistant.h"

#include "host/services.h"
#include "outside/library/errors.h"
#include "outside/library/sqlite.h"
#include "outside/library/textfold.h"

#include <QHash>
#include <algorithm>
#include <iterator>
#include <limits>

namespace outside {

// What the assistant reads of a base, once per opening: the criteria in index order and,
// for each, the ids of the works carrying it. Selections are answered by intersecting these
// sorted runs in memory; only the works whose document exists are kept, so that a count,
// a selectability and a list always agree.
struct AssistantData {
    struct Criterion {
        qint16 index = 0;
        QString name;
        QString kind;          // genre, action, monde, tonalite, univers, classique, decouverte
        QVector<qint32> works; // ascending ids
    };
    QVector<Criterion> criteria;
    QHash<QString, qint32> byName; // folded name -> position in criteria
    QHash<qint16, qint32> byIndex; // index -> position in criteria
    QVector<qint32> works;         // every work, ascending ids
    QHash<qint32, qint32> placeOf; // work id -> place in the order of the sort keys
};

std::shared_ptr<const AssistantData> BaseData::assistantData() {
    if (m_assistant)
        return m_assistant;
    auto d = std::make_shared<AssistantData>();
    {
        // The works' documents in the order of their sort keys, reached from la_work (the
        // join starts there: the document table is only looked up by id).
        auto q = query("SELECT w.doc_id FROM (SELECT DISTINCT doc_id FROM la_work) AS w "
                       "CROSS JOIN document AS d ON d.id = w.doc_id ORDER BY d.sort_key, d.id");
        qint32 place = 0;
        while (q->step()) {
            const auto id = static_cast<qint32>(q->int64(0));
            d->placeOf.insert(id, place++);
            d->works.append(id);
        }
        std::sort(d->works.begin(), d->works.end());
    }
    {
        auto q = query("SELECT idx, name, class FROM la_criterion ORDER BY idx");
        while (q->step()) {
            AssistantData::Criterion c;
            c.index = static_cast<qint16>(q->integer(0));
            c.name = q->text(1);
            c.kind = q->text(2);
            const auto at = static_cast<qint32>(d->criteria.size());
            d->byIndex.insert(c.index, at);
            d->byName.insert(foldText(c.name), at);
            d->criteria.append(std::move(c));
        }
    }
    {
        auto q = query("SELECT idx, doc_id FROM la_work ORDER BY idx, doc_id");
        while (q->step()) {
            const auto it = d->byIndex.constFind(static_cast<qint16>(q->integer(0)));
            const auto id = static_cast<qint32>(q->int64(1));
            if (it != d->byIndex.cend() && d->placeOf.contains(id))
                d->criteria[it.value()].works.append(id);
        }
    }
    m_assistant = std::move(d);
    return m_assistant;
}

namespace {

// a ∩ b, both ascending.
QVector<qint32> intersect(const QVector<qint32>& a, const QVector<qint32>& b) {
    QVector<qint32> out;
    out.reserve(std::min(a.size(), b.size()));
    std::set_intersection(a.cbegin(), a.cend(), b.cbegin(), b.cend(), std::back_inserter(out));
    return out;
}

// |a ∩ b|, both ascending; stops at limit.
qint32 overlap(const QVector<qint32>& a, const QVector<qint32>& b, qint32 limit) {
    qint32 n = 0;
    auto i = a.cbegin();
    auto j = b.cbegin();
    while (i != a.cend() && j != b.cend() && n < limit) {
        if (*i < *j) {
            ++i;
        } else if (*j < *i) {
            ++j;
        } else {
            ++n;
            ++i;
            ++j;
        }
    }
    return n;
}

} // namespace

LibraryAssistant::LibraryAssistant(BasePtr base) : m_base(std::move(base)) {}
LibraryAssistant::~LibraryAssistant() = default;

std::shared_ptr<const AssistantData> LibraryAssistant::data() const {
    auto d = m_base->assistantData();
    if (d != m_data) {
        m_data = d;
        m_selectedValid = false;
    }
    return d;
}

qint32 LibraryAssistant::positionOf(const AssistantData& d, qint16 index) const {
    const auto it = d.byIndex.constFind(index);
    if (it == d.byIndex.cend())
        raise(code::InvalidArgument, QStringLiteral("Indice de critère inconnu : %1").arg(index));
    return it.value();
}

const QVector<qint32>& LibraryAssistant::selectedWorks(const AssistantData& d) const {
    if (m_selectedValid)
        return m_selected;
    if (m_selection.isEmpty()) {
        m_selected = d.works;
    } else {
        // The shortest run first: every step can only shorten the result.
        QVector<const QVector<qint32>*> runs;
        for (qint16 index : m_selection) {
            const auto it = d.byIndex.constFind(index);
            if (it == d.byIndex.cend()) { // selected under a base since replaced
                runs = {nullptr};
                break;
            }
            runs.append(&d.criteria[it.value()].works);
        }
        if (runs.contains(nullptr)) {
            m_selected.clear();
        } else {
            std::sort(runs.begin(), runs.end(),
                      [](const auto* a, const auto* b) { return a->size() < b->size(); });
            m_selected = *runs.first();
            for (qsizetype k = 1; k < runs.size() && !m_selected.isEmpty(); ++k)
                m_selected = intersect(m_selected, *runs[k]);
        }
    }
    m_selectedValid = true;
    return m_selected;
}

void LibraryAssistant::Restart(qint32 mode) {
    m_mode = mode;
    m_selection.clear();
    m_selectedValid = false;
}

qint16 LibraryAssistant::CriterionIndex(const QString& name) {
    const auto d = data();
    const auto it = d->byName.constFind(foldText(name));
    if (it == d->byName.cend())
        raise(code::UnknownCriterion, QStringLiteral("Critère inconnu : ") + name);
    return d->criteria[it.value()].index;
}

std::shared_ptr<DocumentList> LibraryAssistant::SetCriterion(qint16 index, bool flag) {
    const auto d = data();
    positionOf(*d, index);
    const bool selected = m_selection.contains(index);
    if (selected)
        m_selection.removeAll(index);
    else if (flag)
        m_selection.append(index);
    if (selected || flag)
        m_selectedValid = false;
    return Results();
}

std::shared_ptr<DocumentList> LibraryAssistant::Results() const {
    if (m_selection.isEmpty())
        return nullptr;
    const auto d = data();
    const QVector<qint32>& ids = selectedWorks(*d);
    QVector<QPair<qint32, qint32>> byPlace; // place, id
    byPlace.reserve(ids.size());
    for (qint32 id : ids)
        byPlace.append({d->placeOf.value(id), id});
    std::sort(byPlace.begin(), byPlace.end());
    auto list = std::make_shared<ListData>();
    list->sorted = true; // in the order of the documents' sort keys: prefix search bisects
    list->entries.reserve(byPlace.size());
    for (const auto& [place, id] : byPlace)
        list->entries.append({id, -1});
    auto result = std::make_shared<DocumentList>(m_base, std::move(list));
    result->SetCaption(QString(""));
    return result;
}

bool LibraryAssistant::IsSelectable(qint16 index) const {
    const auto d = data();
    const auto& works = d->criteria[positionOf(*d, index)].works;
    if (m_selection.contains(index))
        return true;
    return overlap(selectedWorks(*d), works, 1) > 0;
}

void LibraryAssistant::DrawUnivers(qint32 count) {
    if (count < 0)
        raise(code::InvalidArgument, QStringLiteral("Nombre d'univers invalide : %1").arg(count));
    const auto d = data();
    const QVector<qint32>& base = selectedWorks(*d);
    struct Candidate {
        qint32 position;
        qint32 weight;
    };
    QVector<Candidate> candidates;
    double total = 0;
    for (qint32 p = 0; p < d->criteria.size(); ++p) {
        const auto& c = d->criteria[p];
        if (c.kind != QLatin1String("univers") || m_selection.contains(c.index))
            continue;
        const qint32 weight = m_selection.isEmpty()
                                  ? static_cast<qint32>(c.works.size())
                                  : overlap(base, c.works, std::numeric_limits<qint32>::max());
        if (weight > 0) {
            candidates.append({p, weight});
            total += weight;
        }
    }
    m_drawn.clear();
    while (m_drawn.size() < count && !candidates.isEmpty()) {
        // A value at or past the total (rounding) falls on the last candidate.
        const double r = host::randomSource().next() * total;
        double upTo = 0;
        qsizetype k = 0;
        for (; k < candidates.size() - 1; ++k) {
            upTo += candidates[k].weight;
            if (r < upTo)
                break;
        }
        const auto& c = d->criteria[candidates[k].position];
        m_drawn.append({c.index, c.name});
        total -= candidates[k].weight;
        candidates.removeAt(k);
    }
}

qint32 LibraryAssistant::Count() const {
    return m_drawn.size();
}
QString LibraryAssistant::ItemTitle(qint32 index) const {
    if (index < 0 || index >= m_drawn.size())
        raise(code::IndexOutOfRange, QStringLiteral("Indice %1 hors de la liste").arg(index));
    return m_drawn[index].second;
}
qint32 LibraryAssistant::ItemType(qint32 index) const {
    ItemTitle(index);
    return 0;
}
qint32 LibraryAssistant::ItemID(qint32 index) const {
    ItemTitle(index);
    return m_drawn[index].first;
}
QString LibraryAssistant::ItemTextPart(qint32 index, int) const {
    return ItemTitle(index);
}

} // namespace outside
