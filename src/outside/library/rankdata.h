#pragma once
// What the ranked full-text search reads besides the index, written once by the base
// writer after the index is filled.
#include <QString>

namespace outside {

namespace sql {
class Database;
} // namespace sql

// Writes the ranking tables of a base whose text_fts and document tables are complete, db
// being in a transaction on the file at path. The transaction is committed midway, so that
// `threads` connections of their own can read the file while they rank, and begun again.
void writeRankData(sql::Database& db, const QString& path, int threads);

} // namespace outside
