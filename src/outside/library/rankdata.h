#pragma once
// What the ranked full-text search reads besides the index, written once by the base
// writer after the index is filled.
#include "outside/library/rank.h"

#include <QHash>

namespace outside {

namespace sql {
class Database;
} // namespace sql

// Writes the ranking tables of a base whose document table is complete, from what the
// index's writer learnt of every row (its length in tokens, its group letters).
void writeRankData(sql::Database& db, QHash<qint32, RankedDoc> docs);

} // namespace outside
