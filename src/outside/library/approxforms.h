#pragma once
// Forms close to a word, offered when a search found nothing: words of the base's
// vocabulary that sound the same (same phonetic key) or are spelt nearly alike (a
// Damerau-Levenshtein distance of at most 1 for a word of up to 5 letters, 2 beyond).
//
//     auto forms = base.GetApproxFormList();
//     forms->Find("volquan");               // forms->ItemTitle(0) == "volcan"
//
// Only a one-word expression gets forms; the word itself is never one of them. The
// forms come closest first, then most frequent first, at most 10; their titles are the
// written forms the texts use most. No form is Count 0, never an error.
#include "outside/library/documentlist.h"

#include <QString>
#include <QStringList>

namespace outside {

class ApproxFormList : public EntryList {
public:
    static constexpr int kMaxForms = 10;

    explicit ApproxFormList(BasePtr base) : m_base(std::move(base)) {}
    void Find(const QString& expression);

    qint32 Count() const override { return static_cast<qint32>(m_forms.size()); }
    QString ItemTitle(qint32 index) const override;
    // A form is no document: type and id 0; part 0 is the form, part 1 empty.
    qint32 ItemType(qint32 index) const override;
    qint32 ItemID(qint32 index) const override;
    QString ItemTextPart(qint32 index, int part) const override;

private:
    void checkIndex(qint32 index) const;

    BasePtr m_base;
    QStringList m_forms;
};

// Optimal string alignment distance (Damerau-Levenshtein where a transposition counts 1)
// when it is at most limit, else limit + 1; a negative limit means no bound.
int editDistance(QStringView a, QStringView b, int limit = -1);

} // namespace outside
