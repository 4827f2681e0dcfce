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
// index's writer learnt of every row (its length in tokens, its group letters), each chunk
// and the totals with their checksums, started from seed, the base's own value.
void writeRankData(sql::Database& db, QHash<qint32, RankedDoc> docs, quint32 seed);

// The checksum of a chunk of rank_doc (its kChunk * kDocBytes bytes at data), from
// checksumStart(seed, chunk).
quint32 rankChunkChecksum(quint32 seed, qint32 chunk, const void* data);
// The checksum of the index's totals (meta "text_rows", "text_tokens" and "text_blocks",
// the rows of text_word), kept in meta "text_sum": from checksumStart(seed, -1), each number
// in 8 bytes little-endian.
quint32 rankTotalsChecksum(quint32 seed, qint64 rows, qint64 tokens, qint64 blocks);
// The totals of the index written in meta, with their checksum: what a base crafted anew
// must say too.
void writeRankTotals(sql::Database& db, qint64 rows, qint64 tokens, qint64 blocks, quint32 seed);

} // namespace outside
