#pragma once
// What the ranked full-text search reads besides the index, written once by the base
// writer after the index is filled.
namespace outside {

namespace sql {
class Database;
} // namespace sql

// Writes the ranking tables of a base whose text_fts and document tables are complete.
void writeRankData(sql::Database& db);

} // namespace outside
